// update(): the buffers' changes as one unit of work of DELETE, INSERT and UPDATE statements.
#include "data.h"
#include "updaterunner.h"

#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"

#include <map>
#include <memory>
#include <tuple>

namespace rt::dw {

namespace {

bool isIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    return true;
}

const QString savepoint = QStringLiteral("qorvi_dw_update");

} // namespace

// One statement text per kind of change (and per pattern of null keys or changed columns); rows only bind.
class Data::UpdatePlan
{
public:
    enum Kind
    {
        Delete,
        Insert,
        Modify
    };
    struct Statement
    {
        QString sql;
        std::vector<UpdateParam> params;
        int prepared = -1;
    };
    struct Step
    {
        int statement;
        quint32 rec;
        Buffer buffer;
        long row;
        bool mustTouch;
    };

    // `skipExisting`: the dialect whose inserts pass over stored keys; null for plain inserts.
    UpdatePlan(const Definition &def, const RowStore &store, const Dialect *skipExisting)
        : m_def(def)
        , m_store(store)
        , m_skipExisting(skipExisting)
    {
        const UpdateProperties &up = m_def.update;
        m_valid = isIdentifier(up.table) && !up.keys.isEmpty();
        for (const QString &k : up.keys) {
            const int c = m_def.columnIndex(k);
            m_valid = m_valid && c >= 0 && isIdentifier(m_def.columns[c].dbName);
            m_keyCols.push_back(c);
        }
        for (int c = 0; c < m_def.columns.size(); ++c) {
            const Column &col = m_def.columns[c];
            if (col.dbName.isEmpty())
                continue;
            if (!up.updatable.isEmpty() && !up.updatable.contains(col.name, Qt::CaseInsensitive))
                continue;
            m_valid = m_valid && isIdentifier(col.dbName);
            m_updCols.push_back(c);
            m_allUpdatable |= quint64(1) << c;
        }
    }

    // False when the table, a key or a column is no name the statements could hold.
    bool isValid() const { return m_valid; }

    // The step of one row; false when the row writes nothing.
    bool deleteStep(quint32 rec, long row, Step &step)
    {
        step = { statementFor(Delete, 0, nullKeys(rec)), rec, Buffer::Delete, row, false };
        return true;
    }
    bool insertStep(quint32 rec, long row, Step &step)
    {
        step = { statementFor(Insert, 0, 0), rec, Buffer::Primary, row, false };
        return true;
    }
    // The changed items of a row, every updatable column when none is marked; nothing to write is no step.
    bool modifyStep(quint32 rec, long row, quint64 changed, Step &step)
    {
        const quint64 columns = changed ? (changed & m_allUpdatable) : m_allUpdatable;
        if (!columns)
            return false;
        step = { statementFor(Modify, columns, nullKeys(rec)), rec, Buffer::Primary, row, true };
        return true;
    }

    Statement &statement(const Step &step) { return m_statements[size_t(step.statement)]; }

private:
    bool keyIsNull(quint32 rec, int col) const
    {
        return m_store.hasOriginal(rec, col) ? m_store.original(rec, col).isNull() : m_store.isNull(rec, col);
    }
    quint64 nullKeys(quint32 rec) const
    {
        quint64 nulls = 0;
        for (size_t i = 0; i < m_keyCols.size(); ++i)
            if (keyIsNull(rec, m_keyCols[i]))
                nulls |= quint64(1) << i;
        return nulls;
    }
    void whereKeys(quint64 nulls, Statement &p) const
    {
        p.sql += QLatin1String(" WHERE ");
        for (size_t i = 0; i < m_keyCols.size(); ++i) {
            if (i)
                p.sql += QLatin1String(" AND ");
            p.sql += m_def.columns[m_keyCols[i]].dbName;
            if ((nulls >> i) & 1) {
                p.sql += QLatin1String(" IS NULL");
            } else {
                p.sql += QLatin1String(" = ?");
                p.params.push_back({ m_keyCols[i], true });
            }
        }
    }
    Statement deleteStatement(quint64 nulls) const
    {
        Statement p;
        p.sql = QStringLiteral("DELETE FROM ") + m_def.update.table;
        whereKeys(nulls, p);
        return p;
    }
    Statement insertStatement() const
    {
        Statement p;
        p.sql = QStringLiteral("INSERT INTO ") + m_def.update.table + QLatin1String(" (");
        QString marks;
        for (size_t k = 0; k < m_updCols.size(); ++k) {
            if (k) {
                p.sql += QLatin1String(", ");
                marks += QLatin1String(", ");
            }
            p.sql += m_def.columns[m_updCols[k]].dbName;
            marks += u'?';
            p.params.push_back({ m_updCols[k], false });
        }
        p.sql += QLatin1String(") VALUES (") + marks + u')';
        if (m_skipExisting) {
            QStringList keyNames;
            for (int c : m_keyCols)
                keyNames << m_def.columns[c].dbName;
            p.sql += m_skipExisting->skipExistingKeys(keyNames);
        }
        return p;
    }
    Statement modifyStatement(quint64 columns, quint64 nulls) const
    {
        Statement p;
        p.sql = QStringLiteral("UPDATE ") + m_def.update.table + QLatin1String(" SET ");
        int n = 0;
        for (int c : m_updCols) {
            if (!((columns >> c) & 1))
                continue;
            if (n++)
                p.sql += QLatin1String(", ");
            p.sql += m_def.columns[c].dbName + QLatin1String(" = ?");
            p.params.push_back({ c, false });
        }
        whereKeys(nulls, p);
        return p;
    }
    int statementFor(Kind kind, quint64 columns, quint64 nulls)
    {
        const auto key = std::make_tuple(int(kind), columns, nulls);
        // Rows in a row mostly share their statement: no search for those.
        if (m_last >= 0 && key == m_lastKey)
            return m_last;
        auto it = m_statementOf.find(key);
        if (it != m_statementOf.end()) {
            m_lastKey = key;
            m_last = it->second;
            return m_last;
        }
        switch (kind) {
        case Delete:
            m_statements.push_back(deleteStatement(nulls));
            break;
        case Insert:
            m_statements.push_back(insertStatement());
            break;
        case Modify:
            m_statements.push_back(modifyStatement(columns, nulls));
            break;
        }
        m_statementOf.emplace(key, int(m_statements.size() - 1));
        m_lastKey = key;
        m_last = int(m_statements.size() - 1);
        return m_last;
    }

    const Definition &m_def;
    const RowStore &m_store;
    const Dialect *m_skipExisting;
    bool m_valid = false;
    std::vector<int> m_keyCols;
    std::vector<int> m_updCols;
    quint64 m_allUpdatable = 0;
    std::vector<Statement> m_statements;
    std::map<std::tuple<int, quint64, quint64>, int> m_statementOf;
    std::tuple<int, quint64, quint64> m_lastKey;
    int m_last = -1;
};

int Data::update(bool accept, bool resetFlags)
{
    if (accept && acceptPending() < 0)
        return -1;
    if (!connected())
        return -1;
    UpdatePlan plan(m_def, m_store, m_skipExistingKeys ? &m_trans->dialect() : nullptr);
    if (!plan.isValid()) {
        m_trans->SQLCode = -1;
        m_trans->SQLErrText = QStringLiteral("数据窗口 %1 不能更新").arg(m_def.name);
        raiseDbError(QString(), Buffer::Primary, 0);
        return -1;
    }
    // No change to write opens no unit of work.
    const bool anyStep = !forEachStep(plan, [](const UpdatePlan::Step &) { return false; });
    if (anyStep && !runPlan(plan))
        return -1;
    if (anyStep)
        m_trans->SQLCode = 0;
    if (resetFlags)
        resetUpdate();
    return 1;
}

bool Data::connected()
{
    if (m_trans && m_trans->isConnected())
        return true;
    if (m_trans) {
        m_trans->SQLCode = -1;
        m_trans->SQLErrText = QStringLiteral("没有连接数据库");
    }
    raiseDbError(QString(), Buffer::Primary, 0);
    return false;
}

// The steps are made row by row as they run, so that a save of a million rows keeps no list of them.
template<typename Take> bool Data::forEachStep(UpdatePlan &plan, Take &&take) const
{
    UpdatePlan::Step step {};
    // A DELETE that touches no row is done: the row is already gone, as the user asked.
    for (size_t i = 0; i < m_deleted.size(); ++i) {
        const quint32 rec = m_deleted[i];
        if (!(m_store.flags(rec) & RowStore::New) && plan.deleteStep(rec, long(i + 1), step) && !take(step))
            return false;
    }
    for (size_t i = 0; i < m_primary.size(); ++i) {
        const quint32 rec = m_primary[i];
        const ItemStatus st = rowStatus(rec);
        // A key passed over as stored already touches no row, and that is no failure.
        if (st == ItemStatus::NewModified) {
            if (plan.insertStep(rec, long(i + 1), step) && !take(step))
                return false;
        } else if (st == ItemStatus::DataModified) {
            if (plan.modifyStep(rec, long(i + 1), m_store.itemMask(rec), step) && !take(step))
                return false;
        }
    }
    return true;
}

bool Data::runPlan(UpdatePlan &plan)
{
    // Inside a unit of work the caller opened, a savepoint keeps this update all-or-nothing by itself.
    const bool nested = m_trans->inTransaction();
    if (!beginUnit(nested))
        return false;
    // Each text is prepared once, on its first row: a save of many deletions prepares one statement.
    std::unique_ptr<UpdateRunner> runner = UpdateRunner::make(m_trans->database(), m_trans->dialect(), m_store);
    const bool done = forEachStep(plan, [&](const UpdatePlan::Step &s) {
        UpdatePlan::Statement &statement = plan.statement(s);
        if (statement.prepared < 0)
            statement.prepared = runner->prepare(statement.sql, statement.params);
        long affected = 0;
        bool failed = statement.prepared < 0 || !runner->run(statement.prepared, s.rec, &affected);
        if (failed) {
            m_trans->setError(runner->lastError());
        } else if (s.mustTouch && affected == 0) {
            // The row is no longer as it was retrieved: writing nothing would report a lost change as saved.
            failed = true;
            m_trans->SQLCode = -1;
            m_trans->SQLDBCode = -1;
            m_trans->SQLErrText = QStringLiteral("数据行在读出后已被修改或删除");
        }
        if (failed) {
            runner->close();
            failUnit(nested, statement.sql, s.buffer, s.row);
            return false;
        }
        return true;
    });
    if (!done)
        return false;
    runner->close();
    return finishUnit(nested);
}

bool Data::beginUnit(bool nested)
{
    if (nested ? m_trans->exec(QStringLiteral("SAVEPOINT ") + savepoint) != 0 : m_trans->begin() != 0) {
        raiseDbError(QString(), Buffer::Primary, 0);
        return false;
    }
    return true;
}

// Undoes the unit and reports the statement's failure, not the rollback's outcome.
void Data::failUnit(bool nested, const QString &sql, Buffer buffer, long row)
{
    const long code = m_trans->SQLDBCode;
    const QString text = m_trans->SQLErrText;
    if (nested) {
        m_trans->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        m_trans->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    } else {
        m_trans->rollback();
    }
    m_trans->SQLCode = -1;
    m_trans->SQLDBCode = code;
    m_trans->SQLErrText = text;
    raiseDbError(sql, buffer, row);
}

bool Data::finishUnit(bool nested)
{
    const int done = nested ? m_trans->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint) : m_trans->commit();
    if (done == 0)
        return true;
    const long code = m_trans->SQLDBCode;
    const QString text = m_trans->SQLErrText;
    if (!nested)
        m_trans->rollback();
    m_trans->SQLCode = -1;
    m_trans->SQLDBCode = code;
    m_trans->SQLErrText = text;
    raiseDbError(QString(), Buffer::Primary, 0);
    return false;
}

} // namespace rt::dw
