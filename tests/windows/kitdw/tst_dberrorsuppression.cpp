/*
 * Drives two data windows on one transaction into failing database calls and checks which of them
 * puts up a message box. w_test_quiet builds both from the same definition and attaches
 * kit::DbErrorSuppression to dw_show alone, so dw_plain shows the runtime's normal behaviour. A
 * scripted prompter stands in for real boxes and records them; the tests read its list next to the
 * transaction's SQLCode. init() and cleanup() rebuild database, transaction and prompter around
 * each test, so that no row or recorded box carries over.
 */
#include "windows/kit/dberrorsuppression.h"

#include "runtime/dw/control.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "support/testdb.h"

#include <QtTest>

using rt::dw::Control;

namespace {

rt::dw::Column col(const QString &name, rt::dw::ColumnType type, int width, const QString &db)
{
    rt::dw::Column c;
    c.name = name;
    c.type = type;
    c.width = width;
    c.dbName = db;
    return c;
}

// The user list over QTYHXX; `table` lets a test point it at a table that is not there.
rt::dw::Definition users(const QString &table)
{
    rt::dw::Definition d;
    d.name = QStringLiteral("d_test_quiet_users");
    d.columns = { col("yh_id", rt::dw::ColumnType::Char, 20, "YH_ID"),
        col("yh_mc", rt::dw::ColumnType::Char, 40, "YH_MC"), col("yh_lx", rt::dw::ColumnType::Char, 1, "YH_LX") };
    d.sql = QStringLiteral("SELECT YH_ID, YH_MC, YH_LX FROM %1 ORDER BY YH_ID").arg(table);
    d.update = { table, { "yh_id" }, {} };
    d.headerHeight = 72;
    d.detailHeight = 72;
    return d;
}

// A window whose list carries the suppression, beside one that does not.
class w_test_quiet : public rt::Window
{
public:
    Control *dw_show = nullptr;
    Control *dw_plain = nullptr;

    explicit w_test_quiet(rt::Transaction *trans, const QString &table)
        : rt::Window(QStringLiteral("w_test_quiet"))
    {
        dw_show = new Control(canvas());
        dw_plain = new Control(canvas());
        for (Control *dw : { dw_show, dw_plain }) {
            dw->setDefinition(users(table));
            dw->setTransObject(trans);
        }
        // The two lists differ in this one attachment, so a difference in the boxes can come from
        // nothing else.
        kit::attach<kit::DbErrorSuppression>(dw_show);
    }
};

} // namespace

class TestDbErrorSuppression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void failingRetrieveShowsNoBox();
    void failingUpdateShowsNoBox();

private:
    std::unique_ptr<testdb::TestDb> m_db;
    std::unique_ptr<rt::Transaction> m_trans;
    std::unique_ptr<rt::ScriptedPrompter> m_prompter;
};

void TestDbErrorSuppression::init()
{
    m_db = std::make_unique<testdb::TestDb>();
    TESTDB_VERIFY(*m_db);
    m_trans = std::make_unique<rt::Transaction>();
    QCOMPARE(m_db->connect(*m_trans), 0);
    m_prompter = std::make_unique<rt::ScriptedPrompter>();
    // The prompter is registered by raw pointer: m_prompter has to stay alive until cleanup() has
    // unregistered it.
    rt::setPrompter(m_prompter.get());
}

void TestDbErrorSuppression::cleanup()
{
    // Unregister before freeing, or the runtime would keep a pointer to a destroyed prompter. The
    // transaction likewise goes before the database it is connected to.
    rt::setPrompter(nullptr);
    m_prompter.reset();
    m_trans.reset();
    m_db.reset();
}

void TestDbErrorSuppression::failingRetrieveShowsNoBox()
{
    // The SELECT names a table that does not exist, so the failure comes from the database itself
    // and not from the definition.
    w_test_quiet window(m_trans.get(), QStringLiteral("QTYHXX_MISSING"));
    QCOMPARE(window.dw_show->retrieve(), -1L);
    QVERIFY(m_prompter->boxes.isEmpty());
    // The handler that retrieved has the failure and the database's words for it.
    QCOMPARE(m_trans->SQLCode, -1L);
    QVERIFY(!m_trans->SQLErrText.isEmpty());
    QCOMPARE(window.dw_show->rowCount(), 0L);

    // Without the suppression the runtime shows its own box.
    QCOMPARE(window.dw_plain->retrieve(), -1L);
    // This one box also proves that the prompter records boxes at all, which gives the empty list
    // above its meaning.
    QCOMPARE(m_prompter->boxes.size(), 1);
}

void TestDbErrorSuppression::failingUpdateShowsNoBox()
{
    // Stores the row that the later insert collides with, under the id u01.
    QCOMPARE(m_trans->exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_LX) VALUES (?, ?, ?)"),
                 { QStringLiteral("u01"), QStringLiteral("张三"), QStringLiteral("1") }),
        0);
    w_test_quiet window(m_trans.get(), QStringLiteral("QTYHXX"));
    QCOMPARE(window.dw_show->retrieve(), 1L);
    // A second user under the same id: the key refuses it.
    const long row = window.dw_show->insertRow(0);
    window.dw_show->setItem(row, QStringLiteral("yh_id"), QStringLiteral("u01"));
    window.dw_show->setItem(row, QStringLiteral("yh_mc"), QStringLiteral("李四"));
    QCOMPARE(window.dw_show->update(), -1);
    QVERIFY(m_prompter->boxes.isEmpty());
    QCOMPARE(window.dw_show->rowCount(), 2L); // nothing lost: the row waits to be corrected
    QString name;
    // Reads the stored name back past the data window: 张三 and not 李四 shows that the refused insert
    // left the first user as it was.
    QCOMPARE(m_trans->selectInto(
                 QStringLiteral("SELECT YH_MC FROM QTYHXX WHERE YH_ID = ?"), { QStringLiteral("u01") }, { &name }),
        0);
    QCOMPARE(name, QStringLiteral("张三"));
}

QTEST_MAIN(TestDbErrorSuppression)
#include "tst_dberrorsuppression.moc"
