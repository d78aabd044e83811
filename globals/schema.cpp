#include "globals/schema.h"

#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"

#include <QFile>
#include <QStringList>

namespace {

// The schema files end each statement with a semicolon at the end of a line, a trigger with "END;" at the end of
// a line (its body holds semicolons); comment lines are dropped.
QStringList statementsOf(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        const bool trigger = current.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive);
        if (trigger ? trimmed.endsWith(QLatin1String("END;"), Qt::CaseInsensitive)
                    : trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

int fail(rt::Transaction &trans, const QString &text)
{
    trans.SQLCode = -1;
    trans.SQLErrText = text;
    return -1;
}

// An SQLite log table made before RZ_SJ and RZ_JSQ were constrained, which SQLite cannot add to a table: it is
// put aside here, the schema makes the new one, and finish() moves the rows over. A time stamp in another form
// that the list reads as a date-time is rewritten in the canonical one, as the list showed it.
class SqliteLogUpgrade
{
public:
    explicit SqliteLogUpgrade(rt::Transaction &trans)
        : m_trans(trans)
    {
    }

    // 0 when there is nothing to do or the old table stands aside; -1 with the reason.
    int prepare()
    {
        qint64 old = 0;
        if (m_trans.selectInto(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                              "name = 'QTXTRZGL' AND sql NOT LIKE '%QTXTRZGL_RZ_SJ_FORM%'"),
                {}, { &old })
            != 0)
            return -1;
        if (old == 0)
            return 0;
        qint64 fractional = 0;
        if (m_trans.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL "
                                              "WHERE RZ_JSQ IS NOT NULL AND typeof(RZ_JSQ) <> 'integer'"),
                {}, { &fractional })
            != 0)
            return -1;
        if (fractional > 0)
            return fail(
                m_trans, QStringLiteral("日志表 QTXTRZGL 有 %1 条记录的计数器不是整数，不能升级").arg(fractional));
        // A copy without the key: two forms of one time stamp may meet in it while they are made one.
        for (const char *sql : { "CREATE TABLE QTXTRZGL_OLD AS SELECT * FROM QTXTRZGL", "DROP TABLE QTXTRZGL" })
            if (m_trans.exec(QLatin1String(sql)) != 0)
                return -1;
        m_pending = true;
        return canonicalTimes();
    }

    // After the schema ran: the rows into the new table; an entry stored twice (once per time form) lands once.
    int finish()
    {
        if (!m_pending)
            return 0;
        const QString columns = QStringLiteral("RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG");
        // Entries with their own counter first, so that a counter the trigger gives cannot meet one of them.
        if (m_trans.exec(QStringLiteral("INSERT INTO QTXTRZGL (%1) SELECT %1 FROM (SELECT DISTINCT %1 FROM "
                                        "QTXTRZGL_OLD) ORDER BY RZ_JSQ IS NULL, RZ_JSQ")
                             .arg(columns))
                != 0
            || m_trans.exec(QStringLiteral("DROP TABLE QTXTRZGL_OLD")) != 0)
            return fail(m_trans, QStringLiteral("日志表 QTXTRZGL 不能升级：") + m_trans.SQLErrText);
        return 0;
    }

private:
    int canonicalTimes()
    {
        const QString next = QStringLiteral(
            "SELECT rowid, RZ_SJ FROM QTXTRZGL_OLD WHERE rowid > ? AND (typeof(RZ_SJ) <> 'text' OR length(RZ_SJ) <> 23 "
            "OR RZ_SJ NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
            "[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]') "
            "ORDER BY rowid LIMIT 1");
        qint64 rowid = 0;
        for (;;) {
            QString text;
            if (m_trans.selectInto(next, { rowid }, { &rowid, &text }) != 0)
                return m_trans.SQLCode == 100 ? 0 : -1;
            const QDateTime t = rt::Dialect::dateTimeFromText(text);
            if (!t.isValid())
                return fail(
                    m_trans, QStringLiteral("日志表 QTXTRZGL 有记录的时间不是日期时间（%1），不能升级").arg(text));
            if (m_trans.exec(QStringLiteral("UPDATE QTXTRZGL_OLD SET RZ_SJ = ? WHERE rowid = ?"), { t, rowid }) != 0)
                return -1;
        }
    }

    rt::Transaction &m_trans;
    bool m_pending = false;
};

} // namespace

int qorvi_create_schema(rt::Transaction &trans)
{
    if (!trans.isConnected())
        return fail(trans, QStringLiteral("数据库没有连接"));
    QFile file(QStringLiteral(":/db/%1/schema.sql").arg(trans.dialect().scriptFolder()));
    if (!file.open(QIODevice::ReadOnly))
        return fail(trans, QStringLiteral("找不到数据库结构文件：") + file.fileName());
    const QStringList statements = statementsOf(QString::fromUtf8(file.readAll()));
    if (trans.begin() != 0)
        return -1;
    const bool sqlite = trans.dialect().scriptFolder() == QLatin1String("sqlite");
    SqliteLogUpgrade upgrade(trans);
    bool ok = !sqlite || upgrade.prepare() == 0;
    for (auto it = statements.begin(); ok && it != statements.end(); ++it)
        ok = trans.exec(*it) == 0;
    if (ok && upgrade.finish() != 0)
        ok = false;
    if (!ok) {
        const QString error = trans.SQLErrText;
        const long dbCode = trans.SQLDBCode;
        trans.rollback();
        trans.SQLCode = -1;
        trans.SQLDBCode = dbCode;
        trans.SQLErrText = error;
        return -1;
    }
    return trans.commit();
}
