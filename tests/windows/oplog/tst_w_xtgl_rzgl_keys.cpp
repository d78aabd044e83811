#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/ui/application.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "support/testenv.h"
#include "support/testinstall.h"
#include "windows/oplog/w_xtgl_rzgl.h"
#include "windows/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using testinstall::TestInstall;

// The log window on entries other tools stored and on counters at their end: a row the list shows is the row
// its deletion removes, on either database.
class tst_w_xtgl_rzgl_keys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstall> inst;
    std::unique_ptr<rt::ScriptedPrompter> prompter;
    std::unique_ptr<QTemporaryDir> folder;
    QPointer<w_xtgl_rzgl> w;

    bool pg() const { return testenv::backend() == QLatin1String("pg"); }

    qint64 count(const QString &where)
    {
        rt::Transaction t;
        inst->db().connect(t);
        qint64 n = -1;
        t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE ") + where, {}, { &n });
        return n;
    }
    // The entries the window itself wrote: those of today, the test's own are all of 2020.
    QStringList logged()
    {
        rt::Transaction t;
        inst->db().connect(t);
        QStringList lines;
        const qint64 n = count(QStringLiteral("RZ_SJ > '2021-01-01'"));
        for (qint64 i = 0; i < n; ++i) {
            QString code;
            qint64 counter = 0;
            t.selectInto(QStringLiteral("SELECT CZ_LX, RZ_JSQ FROM QTXTRZGL WHERE RZ_SJ > '2021-01-01' "
                                        "ORDER BY RZ_SJ, RZ_JSQ LIMIT 1 OFFSET ?"),
                { i }, { &code, &counter });
            lines << code + QLatin1Char(' ') + QString::number(counter);
        }
        return lines;
    }
    void openAndQueryAll()
    {
        rt::Window *opened = nullptr;
        QCOMPARE(rt::open(QStringLiteral("w_xtgl_rzgl"), nullptr, &opened), 1);
        w = qobject_cast<w_xtgl_rzgl *>(opened);
        QVERIFY(w);
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_rz_sj"), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_rz_sj_1"), QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_yh_id"), QString());
        prompter->answer(1);
        w->cb_query_clicked();
    }
    // Selects every listed row, deletes and saves: the save must report success.
    void deleteAllAndSave()
    {
        w->cb_select_clicked();
        prompter->answer(1);
        w->cb_del_clicked();
        prompter->clear();
        prompter->answer(1);
        w->cb_save_clicked();
        QCOMPARE(prompter->shown(),
            (QStringList { QStringLiteral("提示信息 / 是否保存？"), QStringLiteral("提示信息 / 数据保存成功！") }));
    }

private Q_SLOTS:
    void initTestCase() { veldapages::registerClasses(); }

    void init()
    {
        rt::resetApplication();
        resetGlobals();
        inst = std::make_unique<TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        QCOMPARE(inst->activate(), 0);
        gs_yh_id = QStringLiteral("admin");
        gs_yh_lx = QStringLiteral("1");
        prompter = std::make_unique<rt::ScriptedPrompter>();
        folder = std::make_unique<QTemporaryDir>();
        gb_exit = false;
    }

    void cleanup()
    {
        if (w) {
            gb_exit = false;
            w->closeWindow();
            delete w;
        }
        prompter.reset();
        sqlca.disconnect();
        inst.reset();
    }

    void deletingWhatAnotherToolStored_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<bool>("onSqlite"); // whether the database takes it
        QTest::newRow("the canonical form") << "'2020-07-01 10:00:00.000'" << true;
        QTest::newRow("no milliseconds") << "'2020-07-01 10:00:00'" << false;
        QTest::newRow("a T") << "'2020-07-01T11:00:00.000'" << false;
        QTest::newRow("milliseconds of their own") << "'2020-07-01 10:00:00.250'" << true;
    }
    // What the database takes, the list shows and the deletion removes; SQLite takes no other form of a time.
    void deletingWhatAnotherToolStored()
    {
        QFETCH(QString, literal);
        QFETCH(bool, onSqlite);
        // The literal is the test's own, written into the statement as another tool would.
        const bool taken = inst->exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX) "
                                                     "VALUES (%1, 7, 'other', '1', '01')")
                                          .arg(literal))
            == 0;
        openAndQueryAll();
        QCOMPARE(w->dw_show->rowCount(), taken ? 1L : 0L);
        if (taken) {
            deleteAllAndSave();
            QCOMPARE(count(QStringLiteral("YH_ID = 'other'")), 0);
            QCOMPARE(logged().size(), 1);
            QVERIFY(logged().first().startsWith(QLatin1String("06 ")));
        }
        QCOMPARE(taken, pg() || onSqlite);
    }

    // A back-up whose counter is the largest whole number: its entries are stored with their own counters, but
    // the log has no number left for a new entry on SQLite, so the restore's own entry is not written (the log
    // writer reports nothing) rather than stored under a real or a shared counter. Deleting that entry makes room.
    void restoreAtTheLastCounter()
    {
        const qint64 last = std::numeric_limits<qint64>::max();
        QFile f(folder->filePath(QStringLiteral("系统日志.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("2020-05-01 10:00:00\t9223372036854775807\tadmin\t1\t01\ta\tb\tc\n"
                "2020-05-02 10:00:00\t3\tadmin\t1\t01\ta\tb\tc\n");
        f.close();
        openAndQueryAll();
        prompter->clear();
        prompter->answer(1);
        prompter->answerFolder(1, QDir::toNativeSeparators(folder->path()));
        w->cb_restore_clicked();
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 数据恢复成功！"));
        QCOMPARE(count(QStringLiteral("RZ_SJ < '2021-01-01'")), 2);
        QCOMPARE(count(QStringLiteral("RZ_JSQ = 9223372036854775807")), 1);
        if (pg()) {
            QCOMPARE(logged().size(), 1);
            QVERIFY(logged().first().startsWith(QLatin1String("08 ")));
        } else {
            QCOMPARE(logged(), QStringList {});
            QCOMPARE(count(QStringLiteral("typeof(RZ_JSQ) <> 'integer'")), 0);
        }

        openAndQueryAll();
        QCOMPARE(w->dw_show->rowCount(), 2L);
        QCOMPARE(w->dw_show->getItem(2, QStringLiteral("rz_jsq")).toLongLong(), last);
        deleteAllAndSave();
        QCOMPARE(count(QStringLiteral("RZ_SJ < '2021-01-01'")), 0);
        QVERIFY(logged().last().startsWith(QLatin1String("06 ")));
        QVERIFY(!logged().last().endsWith(QString::number(last)));
    }
};

QTEST_MAIN(tst_w_xtgl_rzgl_keys)
#include "tst_w_xtgl_rzgl_keys.moc"
