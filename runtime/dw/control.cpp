#include "control.h"

#include "sqlitereader.h"
#include "statementtext.h"
#include "updaterunner.h"
#include "valuetext.h"

#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/messagebox.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <map>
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

// Any back-end through Qt SQL.
bool readQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values, RowStore &store,
    std::vector<quint32> &records, QSqlError *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    auto fail = [&] {
        *error = q.lastError();
        return false;
    };
    if (!ok)
        return fail();
    const int ncol = store.columnCount();
    while (q.next()) {
        const quint32 rec = store.append();
        for (int c = 0; c < ncol; ++c) {
            const QVariant v = q.value(c);
            if (v.isNull())
                continue;
            switch (store.type(c)) {
            case ColumnType::Char:
                store.setText(rec, c, v.toString());
                break;
            case ColumnType::Number:
                store.setReal(rec, c, v.toDouble());
                break;
            case ColumnType::Long: {
                bool isInt = false;
                qint64 l = v.toLongLong(&isInt);
                if (!isInt)
                    l = qint64(v.toDouble());
                store.setInteger(rec, c, l);
                break;
            }
            case ColumnType::DateTime: {
                qint64 t = RowStore::NullInt;
                if (v.typeId() == QMetaType::QString)
                    ValueText::parseDateTime(QStringView(v.toString()), &t);
                else
                    t = RowStore::fromDateTime(v.toDateTime());
                store.setInteger(rec, c, t);
                break;
            }
            }
        }
        records.push_back(rec);
    }
    if (q.lastError().isValid())
        return fail();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Buffers

int Control::setDataObject(const QString &name)
{
    const Definition *def = findDefinition(name);
    if (!def) {
        setDefinition(Definition());
        return -1;
    }
    return setDefinition(*def);
}

int Control::setDefinition(const Definition &definition)
{
    m_def = definition;
    m_store.setColumns(m_def.columns);
    m_primary.clear();
    m_deleted.clear();
    m_currentRow = 0;
    m_currentColumn = 0;
    m_sortOrder.clear();
    m_sortKeys.clear();
    m_readOnly = false;
    rebuildView();
    return m_def.name.isEmpty() && m_def.columns.isEmpty() ? -1 : 1;
}

int Control::reset()
{
    acceptText();
    m_store.clear();
    m_primary.clear();
    m_deleted.clear();
    m_currentRow = 0;
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return 1;
}

bool Control::raiseDbError(const QString &sql, Buffer buffer, long row)
{
    const long code = m_trans ? m_trans->SQLDBCode : -1;
    const QString text = m_trans ? m_trans->SQLErrText : QStringLiteral("没有设置事务对象");
    if (onDbError && onDbError(code, text, sql, buffer, row) == 1)
        return false;
    rt::messageBox(QStringLiteral("数据库错误"), text, rt::Icon::StopSign);
    return true;
}

long Control::retrieve(const QVariantList &arguments)
{
    acceptText();
    // A layout without data source has nothing to read: its rows come from the program.
    if (m_def.sql.isEmpty())
        return -1;
    // Connects again first when the server hung up since the last statement.
    if (!m_trans || !m_trans->beforeStatement()) {
        raiseDbError(m_def.sql, Buffer::Primary, 0);
        return -1;
    }
    QVariantList bound;
    QString error;
    const QString sql = StatementText::bind(m_def, arguments, &bound, &error);
    if (sql.isNull()) {
        m_trans->SQLCode = -1;
        m_trans->SQLDBCode = -1;
        m_trans->SQLErrText = error;
        raiseDbError(m_def.sql, Buffer::Primary, 0);
        return -1;
    }

    QVariantList values;
    for (const QVariant &v : bound)
        values << m_trans->dialect().toDb(v);
    // Rows are read into a fresh store: a refused retrieval leaves the buffers as they were.
    RowStore fresh;
    fresh.setColumns(m_def.columns);
    std::vector<quint32> records;
    QString errorText;
    long errorCode = -1;
    QSqlError failure;
    const QSqlDatabase db = m_trans->database();
    const bool sqlite = SqliteReader::applies(db);
    const bool ok = sqlite ? SqliteReader::read(db, sql, values, fresh, records, &errorText, &errorCode)
                           : readQuery(db, sql, values, fresh, records, &failure);
    if (!ok) {
        if (sqlite) {
            m_trans->SQLCode = -1;
            m_trans->SQLDBCode = errorCode ? errorCode : -1;
            m_trans->SQLErrText = errorText;
            m_trans->SQLNRows = 0;
        } else {
            m_trans->setError(failure);
        }
        raiseDbError(sql, Buffer::Primary, 0);
        return -1;
    }
    m_store = std::move(fresh);
    m_primary = std::move(records);
    m_deleted.clear();
    m_currentRow = 0;
    m_trans->SQLCode = m_primary.empty() ? 100 : 0;
    m_trans->SQLNRows = long(m_primary.size());
    m_trans->SQLErrText.clear();
    if (!m_primary.empty())
        m_currentRow = 1;
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return long(m_primary.size());
}

long Control::insertRow(long before)
{
    if (m_def.columns.isEmpty() || before < 0 || before > rowCount())
        return -1;
    acceptText();
    const quint32 rec = m_store.append();
    for (int c = 0; c < m_def.columns.size(); ++c) {
        QVariant v;
        if (m_def.columns[c].initial.isValid()
            && RowStore::convert(m_def.columns[c].type, m_def.columns[c].initial, &v))
            m_store.setValue(rec, c, v);
    }
    m_store.setFlags(rec, RowStore::New);
    const long row = before == 0 ? rowCount() + 1 : before;
    m_primary.insert(m_primary.begin() + (row - 1), rec);
    if (m_currentRow == 0)
        m_currentRow = row;
    else if (row <= m_currentRow)
        ++m_currentRow;
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return row;
}

int Control::deleteRow(long row)
{
    if (row == 0)
        row = m_currentRow;
    if (row < 1 || row > rowCount())
        return -1;
    const quint32 rec = m_primary[row - 1];
    m_primary.erase(m_primary.begin() + (row - 1));
    // A row never stored has nothing to delete in the database.
    if (!(m_store.flags(rec) & RowStore::New))
        m_deleted.push_back(rec);
    if (m_currentRow > rowCount())
        m_currentRow = rowCount();
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return 1;
}

long Control::deleteSelectedRows()
{
    acceptText();
    // Kept rows slide down over the removed ones; removed ones go on the delete buffer last row first.
    std::vector<quint32> removed;
    auto kept = m_primary.begin();
    for (auto it = m_primary.begin(); it != m_primary.end(); ++it) {
        if (m_store.flags(*it) & RowStore::Selected) {
            if (!(m_store.flags(*it) & RowStore::New))
                removed.push_back(*it);
        } else {
            *kept++ = *it;
        }
    }
    const long moved = long(m_primary.end() - kept);
    if (!moved)
        return 0;
    m_primary.erase(kept, m_primary.end());
    m_deleted.insert(m_deleted.end(), removed.rbegin(), removed.rend());
    if (m_currentRow > rowCount())
        m_currentRow = rowCount();
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return moved;
}

long Control::modifiedCount() const
{
    long n = 0;
    for (quint32 rec : m_primary)
        if (m_store.flags(rec) & RowStore::Modified)
            ++n;
    return n;
}

bool Control::recordOf(long row, Buffer b, quint32 *rec) const
{
    const auto &buf = buffer(b);
    if (row < 1 || row > long(buf.size()))
        return false;
    *rec = buf[row - 1];
    return true;
}

int Control::columnNumber(const QString &name) const
{
    return m_def.columnIndex(name.trimmed()) + 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Items

QVariant Control::getItem(long row, int column, Buffer b, bool original) const
{
    quint32 rec;
    if (column < 1 || column > m_def.columns.size() || !recordOf(row, b, &rec))
        return {};
    return original ? m_store.original(rec, column - 1) : m_store.value(rec, column - 1);
}

QVariant Control::getItem(long row, const QString &column, Buffer b, bool original) const
{
    return getItem(row, columnNumber(column), b, original);
}

QString Control::getItemString(long row, const QString &column, Buffer b, bool original) const
{
    const QVariant v = getItem(row, column, b, original);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return ValueText::formatNumber(v.toDouble());
    case QMetaType::QDateTime:
        return ValueText::formatDateTime(RowStore::fromDateTime(v.toDateTime()));
    default:
        return v.toString();
    }
}

double Control::getItemNumber(long row, const QString &column, Buffer b, bool original) const
{
    const QVariant v = getItem(row, column, b, original);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Control::getItemDateTime(long row, const QString &column, Buffer b, bool original) const
{
    return getItem(row, column, b, original).toDateTime();
}

void Control::storeItem(quint32 rec, int col, const QVariant &value)
{
    const quint8 f = m_store.flags(rec);
    const quint64 bit = quint64(1) << col;
    const quint64 mask = m_store.itemMask(rec);
    if (!(f & RowStore::New) && !(mask & bit) && !m_store.hasOriginal(rec, col))
        m_store.setOriginal(rec, col, m_store.value(rec, col));
    m_store.setValue(rec, col, value);
    m_store.setItemMask(rec, mask | bit);
    m_store.setFlags(rec, f | RowStore::Modified);
}

int Control::setItem(long row, int column, const QVariant &value)
{
    quint32 rec;
    if (column < 1 || column > m_def.columns.size() || !recordOf(row, Buffer::Primary, &rec))
        return -1;
    QVariant v;
    if (!RowStore::convert(m_def.columns[column - 1].type, value, &v))
        return -1;
    storeItem(rec, column - 1, v);
    if (row == m_currentRow || (m_currentRow == 0 && row == 1))
        refreshEditors(column);
    viewport()->update();
    return 1;
}

int Control::setItem(long row, const QString &column, const QVariant &value)
{
    return setItem(row, columnNumber(column), value);
}

ItemStatus Control::rowStatus(quint32 rec) const
{
    const quint8 f = m_store.flags(rec);
    const bool isNew = f & RowStore::New;
    const bool mod = f & RowStore::Modified;
    if (isNew)
        return mod ? ItemStatus::NewModified : ItemStatus::New;
    return mod ? ItemStatus::DataModified : ItemStatus::NotModified;
}

ItemStatus Control::getItemStatus(long row, int column, Buffer b) const
{
    quint32 rec;
    if (!recordOf(row, b, &rec) || column < 0 || column > m_def.columns.size())
        return ItemStatus::NotModified;
    if (column == 0)
        return rowStatus(rec);
    return (m_store.itemMask(rec) >> (column - 1)) & 1 ? ItemStatus::DataModified : ItemStatus::NotModified;
}

ItemStatus Control::getItemStatus(long row, const QString &column, Buffer b) const
{
    const int c = columnNumber(column);
    return c ? getItemStatus(row, c, b) : ItemStatus::NotModified;
}

int Control::setItemStatus(long row, int column, Buffer b, ItemStatus status)
{
    quint32 rec;
    if (!recordOf(row, b, &rec) || column < 0 || column > m_def.columns.size())
        return -1;
    quint8 f = m_store.flags(rec);
    const quint8 keep = f & RowStore::Selected;
    if (column == 0) {
        switch (status) {
        case ItemStatus::NotModified:
            // The row counts as stored as it stands now.
            m_store.setItemMask(rec, 0);
            m_store.clearOriginals(rec);
            m_store.setFlags(rec, keep);
            break;
        case ItemStatus::DataModified:
            m_store.setFlags(rec, (f & ~RowStore::New) | RowStore::Modified | keep);
            break;
        case ItemStatus::New:
            m_store.setItemMask(rec, 0);
            m_store.setFlags(rec, keep | RowStore::New);
            break;
        case ItemStatus::NewModified:
            m_store.setFlags(rec, keep | RowStore::New | RowStore::Modified);
            break;
        }
        return 1;
    }
    const quint64 bit = quint64(1) << (column - 1);
    quint64 mask = m_store.itemMask(rec);
    if (status == ItemStatus::DataModified || status == ItemStatus::NewModified) {
        m_store.setItemMask(rec, mask | bit);
        m_store.setFlags(rec, f | RowStore::Modified);
    } else {
        mask &= ~bit;
        m_store.setItemMask(rec, mask);
        if (!mask && !(f & RowStore::New))
            m_store.setFlags(rec, f & ~RowStore::Modified);
    }
    return 1;
}

int Control::setItemStatus(long row, const QString &column, Buffer b, ItemStatus status)
{
    const int c = columnNumber(column);
    return c ? setItemStatus(row, c, b, status) : -1;
}

int Control::resetUpdate()
{
    m_deleted.clear();
    m_store.clearAllChanges();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Update

int Control::update(bool accept, bool resetFlags)
{
    if (accept && acceptText() < 0)
        return -1;
    if (!m_trans || !m_trans->isConnected()) {
        if (m_trans) {
            m_trans->SQLCode = -1;
            m_trans->SQLErrText = QStringLiteral("没有连接数据库");
        }
        raiseDbError(QString(), Buffer::Primary, 0);
        return -1;
    }
    const UpdateProperties &up = m_def.update;
    bool valid = isIdentifier(up.table) && !up.keys.isEmpty();
    std::vector<int> keyCols;
    for (const QString &k : up.keys) {
        const int c = m_def.columnIndex(k);
        valid = valid && c >= 0 && isIdentifier(m_def.columns[c].dbName);
        keyCols.push_back(c);
    }
    std::vector<int> updCols;
    for (int c = 0; c < m_def.columns.size(); ++c) {
        const Column &col = m_def.columns[c];
        if (col.dbName.isEmpty())
            continue;
        if (!up.updatable.isEmpty() && !up.updatable.contains(col.name, Qt::CaseInsensitive))
            continue;
        valid = valid && isIdentifier(col.dbName);
        updCols.push_back(c);
    }
    if (!valid) {
        m_trans->SQLCode = -1;
        m_trans->SQLErrText = QStringLiteral("数据窗口 %1 不能更新").arg(m_def.name);
        raiseDbError(QString(), Buffer::Primary, 0);
        return -1;
    }

    // One statement text per kind of change (and per pattern of null keys or changed columns); rows only bind.
    enum Kind
    {
        Delete,
        Insert,
        Modify
    };
    struct Plan
    {
        QString sql;
        std::vector<UpdateParam> params;
        int prepared = -1;
    };
    struct Step
    {
        int plan;
        quint32 rec;
        Buffer buffer;
        long row;
        bool mustTouch;
    };
    std::vector<Plan> plans;
    std::map<std::tuple<int, quint64, quint64>, int> planOf;
    std::vector<Step> steps;
    auto keyIsNull = [&](quint32 rec, int col) {
        return m_store.hasOriginal(rec, col) ? m_store.original(rec, col).isNull() : m_store.isNull(rec, col);
    };
    auto nullKeys = [&](quint32 rec) {
        quint64 nulls = 0;
        for (size_t i = 0; i < keyCols.size(); ++i)
            if (keyIsNull(rec, keyCols[i]))
                nulls |= quint64(1) << i;
        return nulls;
    };
    auto whereKeys = [&](quint64 nulls, Plan &p) {
        p.sql += QLatin1String(" WHERE ");
        for (size_t i = 0; i < keyCols.size(); ++i) {
            if (i)
                p.sql += QLatin1String(" AND ");
            p.sql += m_def.columns[keyCols[i]].dbName;
            if ((nulls >> i) & 1) {
                p.sql += QLatin1String(" IS NULL");
            } else {
                p.sql += QLatin1String(" = ?");
                p.params.push_back({ keyCols[i], true });
            }
        }
    };
    auto planFor = [&](Kind kind, quint64 columns, quint64 nulls) {
        const auto key = std::make_tuple(int(kind), columns, nulls);
        auto it = planOf.find(key);
        if (it != planOf.end())
            return it->second;
        Plan p;
        switch (kind) {
        case Delete:
            p.sql = QStringLiteral("DELETE FROM ") + up.table;
            whereKeys(nulls, p);
            break;
        case Insert: {
            p.sql = QStringLiteral("INSERT INTO ") + up.table + QLatin1String(" (");
            QString marks;
            for (size_t k = 0; k < updCols.size(); ++k) {
                if (k) {
                    p.sql += QLatin1String(", ");
                    marks += QLatin1String(", ");
                }
                p.sql += m_def.columns[updCols[k]].dbName;
                marks += u'?';
                p.params.push_back({ updCols[k], false });
            }
            p.sql += QLatin1String(") VALUES (") + marks + u')';
            if (m_skipExistingKeys) {
                QStringList keyNames;
                for (int c : keyCols)
                    keyNames << m_def.columns[c].dbName;
                p.sql += m_trans->dialect().skipExistingKeys(keyNames);
            }
            break;
        }
        case Modify: {
            p.sql = QStringLiteral("UPDATE ") + up.table + QLatin1String(" SET ");
            int n = 0;
            for (int c : updCols) {
                if (!((columns >> c) & 1))
                    continue;
                if (n++)
                    p.sql += QLatin1String(", ");
                p.sql += m_def.columns[c].dbName + QLatin1String(" = ?");
                p.params.push_back({ c, false });
            }
            whereKeys(nulls, p);
            break;
        }
        }
        plans.push_back(std::move(p));
        planOf.emplace(key, int(plans.size() - 1));
        return int(plans.size() - 1);
    };
    quint64 allUpdatable = 0;
    for (int c : updCols)
        allUpdatable |= quint64(1) << c;

    // A DELETE that touches no row is done: the row is already gone, as the user asked.
    for (size_t i = 0; i < m_deleted.size(); ++i) {
        const quint32 rec = m_deleted[i];
        if (m_store.flags(rec) & RowStore::New)
            continue;
        steps.push_back({ planFor(Delete, 0, nullKeys(rec)), rec, Buffer::Delete, long(i + 1), false });
    }
    for (size_t i = 0; i < m_primary.size(); ++i) {
        const quint32 rec = m_primary[i];
        const ItemStatus st = rowStatus(rec);
        if (st == ItemStatus::NewModified) {
            // A key passed over as stored already touches no row, and that is no failure.
            steps.push_back({ planFor(Insert, 0, 0), rec, Buffer::Primary, long(i + 1), false });
        } else if (st == ItemStatus::DataModified) {
            const quint64 mask = m_store.itemMask(rec);
            const quint64 columns = mask ? (mask & allUpdatable) : allUpdatable;
            if (!columns)
                continue;
            steps.push_back({ planFor(Modify, columns, nullKeys(rec)), rec, Buffer::Primary, long(i + 1), true });
        }
    }
    if (steps.empty()) {
        if (resetFlags)
            resetUpdate();
        return 1;
    }

    // Inside a unit of work the caller opened, a savepoint keeps this update all-or-nothing by itself.
    const bool nested = m_trans->inTransaction();
    const QString savepoint = QStringLiteral("qorvi_dw_update");
    if (nested ? m_trans->exec(QStringLiteral("SAVEPOINT ") + savepoint) != 0 : m_trans->begin() != 0) {
        raiseDbError(QString(), Buffer::Primary, 0);
        return -1;
    }
    // Each text is prepared once, on its first row: a save of many deletions prepares one statement.
    std::unique_ptr<UpdateRunner> runner = UpdateRunner::make(m_trans->database(), m_trans->dialect(), m_store);
    for (const Step &s : steps) {
        Plan &plan = plans[size_t(s.plan)];
        if (plan.prepared < 0)
            plan.prepared = runner->prepare(plan.sql, plan.params);
        long affected = 0;
        bool failed = plan.prepared < 0 || !runner->run(plan.prepared, s.rec, &affected);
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
            const long code = m_trans->SQLDBCode;
            const QString text = m_trans->SQLErrText;
            runner->close();
            if (nested) {
                m_trans->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
                m_trans->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
            } else {
                m_trans->rollback();
            }
            m_trans->SQLCode = -1;
            m_trans->SQLDBCode = code;
            m_trans->SQLErrText = text;
            raiseDbError(plan.sql, s.buffer, s.row);
            return -1;
        }
    }
    runner->close();
    const int done = nested ? m_trans->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint) : m_trans->commit();
    if (done != 0) {
        const long code = m_trans->SQLDBCode;
        const QString text = m_trans->SQLErrText;
        if (!nested)
            m_trans->rollback();
        m_trans->SQLCode = -1;
        m_trans->SQLDBCode = code;
        m_trans->SQLErrText = text;
        raiseDbError(QString(), Buffer::Primary, 0);
        return -1;
    }
    m_trans->SQLCode = 0;
    if (resetFlags)
        resetUpdate();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Selection and position

int Control::selectRow(long row, bool select)
{
    if (row < 0 || row > rowCount())
        return -1;
    auto apply = [&](quint32 rec) {
        const quint8 f = m_store.flags(rec);
        m_store.setFlags(rec, select ? (f | RowStore::Selected) : (f & ~RowStore::Selected));
    };
    if (row == 0)
        std::for_each(m_primary.begin(), m_primary.end(), apply);
    else
        apply(m_primary[row - 1]);
    viewport()->update();
    return 1;
}

int Control::selectRows(long first, long last, bool select)
{
    if (first > last)
        std::swap(first, last);
    if (first < 1 || last > rowCount())
        return -1;
    const quint8 bit = RowStore::Selected;
    for (long r = first; r <= last; ++r) {
        const quint32 rec = m_primary[size_t(r - 1)];
        const quint8 f = m_store.flags(rec);
        m_store.setFlags(rec, select ? quint8(f | bit) : quint8(f & ~bit));
    }
    viewport()->update();
    return 1;
}

bool Control::isSelected(long row) const
{
    quint32 rec;
    return recordOf(row, Buffer::Primary, &rec) && (m_store.flags(rec) & RowStore::Selected);
}

long Control::getSelectedRow(long after) const
{
    for (long r = std::max(after, 0L) + 1; r <= rowCount(); ++r)
        if (m_store.flags(m_primary[r - 1]) & RowStore::Selected)
            return r;
    return 0;
}

int Control::setRow(long row)
{
    if (row < 1 || row > rowCount())
        return -1;
    acceptText();
    setCurrent(row, m_currentColumn);
    return 1;
}

int Control::scrollToRow(long row)
{
    if (rowCount() == 0)
        return -1;
    row = std::clamp(row, 1L, rowCount());
    setRow(row);
    if (m_def.style == Style::Grid) {
        const int h = std::max(1, rowHeightPx());
        const int top = int(row - 1) * h;
        QScrollBar *bar = verticalScrollBar();
        const int visible = std::max(1, viewport()->height() - headerHeightPx());
        if (top < bar->value())
            bar->setValue(top);
        else if (top + h > bar->value() + visible)
            bar->setValue(top + h - visible);
    }
    return 1;
}

QString Control::getColumnName() const
{
    return m_currentColumn >= 1 && m_currentColumn <= m_def.columns.size() ? m_def.columns[m_currentColumn - 1].name
                                                                           : QString();
}

int Control::setColumn(const QString &column)
{
    return setColumn(columnNumber(column));
}

void Control::setRedraw(bool on)
{
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---------------------------------------------------------------------------------------------------------------
// Sorting

int Control::setSort(const QString &order)
{
    std::vector<SortKey> keys;
    const QStringList parts = order.split(u',', Qt::SkipEmptyParts);
    bool ok = !parts.isEmpty();
    for (const QString &part : parts) {
        const QStringList words = part.simplified().split(u' ');
        if (words.size() > 2 || words[0].isEmpty()) {
            ok = false;
            break;
        }
        int col = 0;
        if (words[0].startsWith(u'#'))
            col = words[0].mid(1).toInt();
        else
            col = columnNumber(words[0]);
        const QString dir = words.size() == 2 ? words[1].toUpper() : QStringLiteral("A");
        if (col < 1 || col > m_def.columns.size() || (dir != u"A" && dir != u"D")) {
            ok = false;
            break;
        }
        keys.push_back({ col - 1, dir == u"D" });
    }
    if (!ok) {
        // Nothing to sort by: a following sort() leaves the rows as they stand.
        m_sortKeys.clear();
        m_sortOrder.clear();
        return -1;
    }
    m_sortKeys = std::move(keys);
    m_sortOrder = order;
    return 1;
}

int Control::sort()
{
    if (m_sortKeys.empty())
        return 1;
    acceptText();
    struct Key
    {
        const quint32 *ranks = nullptr; // texts: rank of each pool id
        const quint32 *ids = nullptr;
        const qint64 *ints = nullptr;
        const double *reals = nullptr;
        bool descending = false;
    };
    std::vector<Key> keys;
    for (const SortKey &k : m_sortKeys) {
        Key key;
        key.descending = k.descending;
        switch (m_store.type(k.column)) {
        case ColumnType::Char:
            key.ranks = m_store.pool(k.column).gbkRanks().data();
            break;
        case ColumnType::Number:
            break;
        default:
            break;
        }
        keys.push_back(key);
    }
    // Comparing through the store's accessors keeps the record layout private; they inline to array reads.
    const RowStore &store = m_store;
    auto compare = [&](quint32 a, quint32 b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const int col = m_sortKeys[i].column;
            int c = 0;
            switch (store.type(col)) {
            case ColumnType::Char: {
                const quint32 ra = keys[i].ranks[store.textId(a, col)];
                const quint32 rb = keys[i].ranks[store.textId(b, col)];
                c = ra < rb ? -1 : ra > rb ? 1 : 0;
                break;
            }
            case ColumnType::Number: {
                const double x = store.real(a, col), y = store.real(b, col);
                const bool nx = std::isnan(x), ny = std::isnan(y);
                c = nx || ny ? (nx && ny ? 0 : nx ? -1 : 1) : (x < y ? -1 : x > y ? 1 : 0);
                break;
            }
            default: {
                const qint64 x = store.integer(a, col), y = store.integer(b, col); // null is the smallest
                c = x < y ? -1 : x > y ? 1 : 0;
                break;
            }
            }
            if (c)
                return keys[i].descending ? c > 0 : c < 0;
        }
        return false;
    };
    std::stable_sort(m_primary.begin(), m_primary.end(), compare);
    refreshEditors();
    viewport()->update();
    return 1;
}

size_t Control::storageBytes() const
{
    return m_store.bytesUsed() + (m_primary.capacity() + m_deleted.capacity()) * sizeof(quint32);
}

} // namespace rt::dw
