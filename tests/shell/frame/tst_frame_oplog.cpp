/*
 * Drives the log window with mouse clicks against an installation started for the test, and checks
 * the outcome both in the window and in the table QTXTRZGL. initTestCase fills that table with
 * entries of two users. The test slot is then one long run in which later steps rest on the rows,
 * the list and the back-up file left by earlier ones, so their order matters. stored() counts rows
 * straight from the table, past the window.
 */
#include "framesteps.h"

#include "globals/globals.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/dw/control.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/screenshot.h"
#include "support/testinstall.h"
#include "windows/oplog/w_xtgl_rzgl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// From the sign-in window through 常用信息管理 to 日志管理: a query, a deletion saved, a back-up and its restore,
// with clicks as an administrator makes them. With QORVI_SCREENSHOT_DIR set, pictures of the listed log and of the
// restored one are saved there.
class tst_frame_oplog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queryDeleteBackUpAndRestore();

private:
    qint64 stored(const QString &condition = QStringLiteral("1 = 1"));
    std::unique_ptr<testinstall::TestInstall> m_install;
    QString m_shots;
};

void tst_frame_oplog::initTestCase()
{
    // Taken before the installation starts, because that changes the current directory.
    m_shots = screenshot::folder();
    m_install = framesteps::startInstallation();
    QVERIFY(m_install);
    QVERIFY(m_install->addUser("admin", QStringLiteral("管理员"), "secret1", "1", "1", 10, 5));
    QVERIFY(m_install->addUser("kpy01", QStringLiteral("李开票"), "k01", "2", "0", 20, 7));
    // Earlier work of today: the administrator's and a clerk's.
    const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
    // Each row gives YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM and CZ_JG in the order of the INSERT. Four
    // of the six are the administrator's, so two rounds give him 8, the number the test expects.
    const QStringList entries[] = {
        { "admin", "1", "01", "登录", "QTYHXX", "登陆成功！" },
        { "kpy01", "2", "03", "发票开具", "QTFPXX", "发票开具成功！" },
        { "admin", "1", "05", "用户管理", "QTYHXX", "用户信息更改成功！" },
        { "kpy01", "2", "04", "发票作废", "QTFPXX", "发票作废成功！" },
        { "admin", "1", "07", "数据导入", "QTCYXXXHDW", "导入成功！" },
        { "admin", "1", "02", "退出", "QTYHXX", "退出成功！" },
    };
    // Serves as RZ_JSQ and also spaces the times: 100 gives 700 seconds, 00:11:40, and the last,
    // 111, gives 00:12:57. No two entries share a time, so the newest is certain.
    qint64 counter = 100;
    for (int round = 0; round < 2; ++round)
        for (const QStringList &e : entries) {
            QCOMPARE(m_install->exec(
                         QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, "
                                        "CZ_JG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         { midnight.addSecs(counter * 7), counter, e[0], e[1], e[2], e[3], e[4], e[5] }),
                0);
            ++counter;
        }
}

qint64 tst_frame_oplog::stored(const QString &condition)
{
    // No count is negative, so a query that stores nothing cannot pass for an empty table.
    qint64 n = -1;
    sqlca.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE ") + condition, {}, { &n });
    return n;
}

void tst_frame_oplog::queryDeleteBackUpAndRestore()
{
    // Replies are queued before the click that needs them, since mouseClick returns only after the
    // handler has run, message boxes included.
    rt::ScriptedPrompter prompter;
    QTemporaryDir folder;
    w_qorvi_main *frame = framesteps::signIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    QVERIFY(frame);
    QCOMPARE(prompter.shown(), QStringList());

    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(frame);
    QVERIFY(cyxxgl);
    QTest::mouseClick(cyxxgl->cb_rzgl, Qt::LeftButton);
    // value(0) yields null when no such window is open, so the check below fails instead of the
    // test crashing.
    auto *log = qobject_cast<w_xtgl_rzgl *>(rt::openWindows("w_xtgl_rzgl").value(0));
    QVERIFY(log);
    QApplication::setActiveWindow(log);
    QVERIFY(QTest::qWaitForWindowActive(log));
    QVERIFY(!log->cb_del->isEnabled());

    // 查询 with the defaults: this month's entries of the administrator.
    prompter.answer(1);
    QTest::mouseClick(log->cb_query, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 是否查询？"));
    const qint64 mine = stored(QStringLiteral("YH_ID = 'admin'"));
    QCOMPARE(log->st_result->text(), QString::number(mine));
    // Also shows that signing in and querying added no entry under admin.
    QCOMPARE(mine, 8);
    QCOMPARE(log->dw_show->displayText(1, QStringLiteral("cz_lx")), QStringLiteral("退出")); // the newest
    auto cell = [&](long row) { return log->dw_show->objectRect(QStringLiteral("cz_ym"), row).center(); };
    QTest::mouseClick(log->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, cell(2));
    // Ctrl adds row 4 to the selection and keeps row 2.
    QTest::mouseClick(log->dw_show->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(4));
    QCOMPARE(log->cb_select->text(), QStringLiteral("取消[&C]"));
    QVERIFY(screenshot::shoot(log, m_shots, "oplog-list.png"));

    // 删除 the two selected entries and 保存.
    const qint64 before = stored();
    prompter.answer(1);
    QTest::mouseClick(log->cb_del, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 是否删除所选记录？"));
    QCOMPARE(log->st_result->text(), QString::number(mine - 2));
    // Deleting only shortens the list, from 8 to 6; the table changes on saving.
    QCOMPARE(stored(), before);
    prompter.answer(1);
    QTest::mouseClick(log->cb_save, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 数据保存成功！"));
    QCOMPARE(stored(), before - 2 + 1); // and the save's own "06"
    QCOMPARE(stored(QStringLiteral("CZ_LX = '06' AND CZ_JG = '日志记录删除成功！'")), 1);

    // 备份 into a chosen folder.
    prompter.answer(1);
    prompter.answerFolder(1, QDir::toNativeSeparators(folder.path()));
    QTest::mouseClick(log->cb_backup, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 备份成功！"));
    QFile file(folder.filePath(QStringLiteral("系统日志.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray backup = file.readAll();
    // One line per listed entry, each ended by a newline: 6.
    QCOMPARE(backup.count('\n'), mine - 2);
    QCOMPARE(backup, log->dw_show->exportText());

    // The listed entries are lost meanwhile, and 恢复 brings them back from the file.
    QCOMPARE(sqlca.exec(QStringLiteral("DELETE FROM QTXTRZGL WHERE YH_ID = 'admin' AND CZ_LX <> '06'")), 0);
    prompter.answer(1);
    prompter.answerFolder(1, QDir::toNativeSeparators(folder.path()));
    QTest::mouseClick(log->cb_restore, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 数据恢复成功！"));
    QCOMPARE(log->st_result->text(), QString::number(mine - 2));
    QCOMPARE(log->dw_show->exportText(), backup);
    // Leaves out the entries that saving and restoring write themselves, so just the 6 restored
    // ones count.
    QCOMPARE(stored(QStringLiteral("YH_ID = 'admin' AND CZ_LX <> '06' AND CZ_LX <> '08'")), mine - 2);
    QCOMPARE(stored(QStringLiteral("CZ_LX = '08' AND CZ_JG = '日志记录恢复成功！'")), 1);
    QVERIFY(log->cb_select->isEnabled() && log->cb_del->isEnabled() && log->cb_backup->isEnabled());
    // The restored rows are already in the table, so nothing waits to be saved.
    QVERIFY(!log->cb_save->isEnabled());
    QVERIFY(screenshot::shoot(log, m_shots, "oplog-restore.png"));

    rt::endApplication();
}

QTEST_MAIN(tst_frame_oplog)
#include "tst_frame_oplog.moc"
