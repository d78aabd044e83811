/*
 * Keeps rows in one RowStore and treats the primary and delete buffers as lists of record indexes
 * into it, so inserting, deleting and sorting move indexes rather than item values. Callers pass
 * row and column numbers from 1, which are checked and turned into record and column indexes
 * before the store is touched. Retrieval fills a separate store and swaps it in on success; edits
 * then leave flags, an item mask and original values on each record, from which the status methods
 * answer. A definition has to be set before rows can be retrieved or inserted.
 */
#include "data.h"

#include "sqlitereader.h"
#include "statementtext.h"
#include "valuetext.h"

#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace rt::dw {

namespace {

// Any back-end through Qt SQL.
bool readQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values, RowStore &store,
    std::vector<quint32> &records, QSqlError *error)
{
    // Result columns are matched to store columns by position, not by name. On failure the store
    // and records may already hold some rows, so the caller has to discard both.
    QSqlQuery q(db);
    // Has to be set before the statement is executed; it lets the driver avoid caching rows that
    // were already read.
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
    // The store decides how many columns are read: extra result columns are ignored, and a missing
    // one yields an invalid value that is skipped like a null.
    const int ncol = store.columnCount();
    while (q.next()) {
        const quint32 rec = store.append();
        for (int c = 0; c < ncol; ++c) {
            // A null skips the switch, so the item keeps the state append() gave it.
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
                // Text such as "12.7" does not parse as an integer, so it goes through double and
                // is cut to 12.
                qint64 l = v.toLongLong(&isInt);
                if (!isInt)
                    l = qint64(v.toDouble());
                store.setInteger(rec, c, l);
                break;
            }
            case ColumnType::DateTime: {
                // Starts out null, which is what gets stored if the text parser writes no result.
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
    // next() returns false both at the end of the rows and on a read error; only lastError() tells
    // the two apart.
    if (q.lastError().isValid())
        return fail();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Buffers

void Data::setDefinition(const Definition &definition)
{
    // The store takes its columns from the new definition. Buffers and sort keys have to go with
    // the old one, since they hold record and column indexes that mean nothing under another
    // layout.
    m_def = definition;
    m_store.setColumns(m_def.columns);
    m_primary.clear();
    m_deleted.clear();
    m_currentRow = 0;
    m_sortOrder.clear();
    m_sortKeys.clear();
}

void Data::reset()
{
    // Done while the rows still exist. The definition and the sort order survive a reset; only the
    // rows go.
    acceptPending();
    m_store.clear();
    m_primary.clear();
    m_deleted.clear();
    m_currentRow = 0;
}

void Data::raiseDbError(const QString &sql, Buffer buffer, long row) const
{
    // The handler is optional; without one the failure shows only in the return value and, where
    // it was set, in the transaction's SQL fields.
    if (dbError)
        dbError(sql, buffer, row);
}

long Data::retrieve(const QVariantList &arguments)
{
    // Returns the number of rows read, or -1 on failure. An empty result is not a failure: it
    // returns 0 and sets SQLCode to 100.
    acceptPending();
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
    // A null string is how bind() reports failure, so the error text goes to the transaction and
    // no statement is run.
    if (sql.isNull()) {
        m_trans->SQLCode = -1;
        m_trans->SQLDBCode = -1;
        m_trans->SQLErrText = error;
        raiseDbError(m_def.sql, Buffer::Primary, 0);
        return -1;
    }

    // Bound values pass through the dialect one by one and in order, since the placeholders are
    // filled by position.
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
            // A reader code of 0 is replaced by -1 so that a failed retrieval does not leave a
            // database code of zero.
            m_trans->SQLDBCode = errorCode ? errorCode : -1;
            m_trans->SQLErrText = errorText;
            m_trans->SQLNRows = 0;
        } else {
            m_trans->setError(failure);
        }
        raiseDbError(sql, Buffer::Primary, 0);
        return -1;
    }
    // Store and record list change together because the indexes are only valid in the store they
    // came from. The delete buffer is emptied for the same reason.
    m_store = std::move(fresh);
    m_primary = std::move(records);
    m_deleted.clear();
    m_currentRow = 0;
    m_trans->SQLCode = m_primary.empty() ? 100 : 0;
    m_trans->SQLNRows = long(m_primary.size());
    m_trans->SQLErrText.clear();
    if (!m_primary.empty())
        m_currentRow = 1;
    return long(m_primary.size());
}

long Data::insertRow(long before)
{
    // A position of 0 appends. With 3 rows, 0 gives row 4, while 2 gives row 2 and pushes the old
    // row 2 to 3; 4 is refused.
    if (m_def.columns.isEmpty() || before < 0 || before > rowCount())
        return -1;
    acceptPending();
    const quint32 rec = m_store.append();
    // Initial values are written straight to the store, not through storeItem(), so the row stays
    // New instead of becoming NewModified. An initial value that cannot be converted is skipped.
    for (int c = 0; c < m_def.columns.size(); ++c) {
        QVariant v;
        if (m_def.columns[c].initial.isValid()
            && RowStore::convert(m_def.columns[c].type, m_def.columns[c].initial, &v))
            m_store.setValue(rec, c, v);
    }
    m_store.setFlags(rec, RowStore::New);
    const long row = before == 0 ? rowCount() + 1 : before;
    m_primary.insert(m_primary.begin() + (row - 1), rec);
    // Without a current row the new one becomes current. Otherwise the number follows its record:
    // with row 2 current, inserting before 2 makes it 3.
    if (m_currentRow == 0)
        m_currentRow = row;
    else if (row <= m_currentRow)
        ++m_currentRow;
    return row;
}

int Data::deleteRow(long row)
{
    // Row 0 stands for the current row; if there is none, it is still 0 and fails the range check.
    if (row == 0)
        row = m_currentRow;
    if (row < 1 || row > rowCount())
        return -1;
    const quint32 rec = m_primary[row - 1];
    m_primary.erase(m_primary.begin() + (row - 1));
    // A row never stored has nothing to delete in the database.
    if (!(m_store.flags(rec) & RowStore::New))
        m_deleted.push_back(rec);
    // Removing the last row while it is current moves the current row up by one, and to 0 once the
    // buffer is empty.
    if (m_currentRow > rowCount())
        m_currentRow = rowCount();
    return 1;
}

long Data::deleteSelectedRows()
{
    // With rows A, B, C, D and B and D selected, A and C are kept and the delete buffer receives
    // D, then B. The result counts every removed row, including New ones that do not reach the
    // delete buffer.
    acceptPending();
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
    // Has to be taken before the erase, which invalidates the iterators.
    const long moved = long(m_primary.end() - kept);
    if (!moved)
        return 0;
    m_primary.erase(kept, m_primary.end());
    m_deleted.insert(m_deleted.end(), removed.rbegin(), removed.rend());
    if (m_currentRow > rowCount())
        m_currentRow = rowCount();
    return moved;
}

long Data::modifiedCount() const
{
    // NewModified rows count as well; New rows without changes and rows in the delete buffer do
    // not.
    long n = 0;
    for (quint32 rec : m_primary)
        if (m_store.flags(rec) & RowStore::Modified)
            ++n;
    return n;
}

bool Data::recordOf(long row, Buffer b, quint32 *rec) const
{
    // Range check and translation from a row number to a record index in one place. The output is
    // left untouched on failure, so callers must test the result first.
    const auto &buf = buffer(b);
    if (row < 1 || row > long(buf.size()))
        return false;
    *rec = buf[row - 1];
    return true;
}

int Data::columnNumber(const QString &name) const
{
    // Shifts the index to a number counted from 1; setSort() takes anything below 1 as an unknown
    // column.
    return m_def.columnIndex(name.trimmed()) + 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Items

QVariant Data::getItem(long row, int column, Buffer b, bool original) const
{
    // A bad row or column gives an invalid QVariant, which callers testing isNull() cannot tell
    // from a null item.
    quint32 rec;
    if (column < 1 || column > m_def.columns.size() || !recordOf(row, b, &rec))
        return {};
    return original ? m_store.original(rec, column - 1) : m_store.value(rec, column - 1);
}

QString Data::getItemString(long row, int column, Buffer b, bool original) const
{
    const QVariant v = getItem(row, column, b, original);
    // Null becomes a null string, before the type switch could format it as a number or date.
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

void Data::storeItem(quint32 rec, int col, const QVariant &value)
{
    // Common write path for an item. The original is saved only on the first change of a stored
    // row and before the new value overwrites it: going from 5 to 7 to 9 keeps 5 as the original.
    // New rows save none. The item is marked modified even when the value is equal to the old one.
    const quint8 f = m_store.flags(rec);
    const quint64 bit = quint64(1) << col;
    const quint64 mask = m_store.itemMask(rec);
    if (!(f & RowStore::New) && !(mask & bit) && !m_store.hasOriginal(rec, col))
        m_store.setOriginal(rec, col, m_store.value(rec, col));
    m_store.setValue(rec, col, value);
    m_store.setItemMask(rec, mask | bit);
    m_store.setFlags(rec, f | RowStore::Modified);
}

int Data::setItem(long row, int column, const QVariant &value)
{
    quint32 rec;
    if (column < 1 || column > m_def.columns.size() || !recordOf(row, Buffer::Primary, &rec))
        return -1;
    // Conversion comes before any write, so a value that does not fit the column type leaves item
    // and status unchanged.
    QVariant v;
    if (!RowStore::convert(m_def.columns[column - 1].type, value, &v))
        return -1;
    storeItem(rec, column - 1, v);
    return 1;
}

ItemStatus Data::rowStatus(quint32 rec) const
{
    // The four row states are two independent flags: New tells whether the row was ever stored,
    // Modified whether an item was changed.
    const quint8 f = m_store.flags(rec);
    const bool isNew = f & RowStore::New;
    const bool mod = f & RowStore::Modified;
    if (isNew)
        return mod ? ItemStatus::NewModified : ItemStatus::New;
    return mod ? ItemStatus::DataModified : ItemStatus::NotModified;
}

ItemStatus Data::getItemStatus(long row, int column, Buffer b) const
{
    quint32 rec;
    if (!recordOf(row, b, &rec) || column < 0 || column > m_def.columns.size())
        return ItemStatus::NotModified;
    // Column 0 asks for the status of the whole row. For a single item the mask bit decides, so
    // column 3 is tested at bit 2.
    if (column == 0)
        return rowStatus(rec);
    return (m_store.itemMask(rec) >> (column - 1)) & 1 ? ItemStatus::DataModified : ItemStatus::NotModified;
}

int Data::setItemStatus(long row, int column, Buffer b, ItemStatus status)
{
    quint32 rec;
    if (!recordOf(row, b, &rec) || column < 0 || column > m_def.columns.size())
        return -1;
    quint8 f = m_store.flags(rec);
    // Selection shares the flag byte with the status, so it has to be carried over when the status
    // is rewritten.
    const quint8 keep = f & RowStore::Selected;
    if (column == 0) {
        switch (status) {
        case ItemStatus::NotModified:
            // The row counts as stored as it stands now.
            m_store.setItemMask(rec, 0);
            // With originals and mask gone, the next storeItem() saves the present value as the
            // new original.
            m_store.clearOriginals(rec);
            m_store.setFlags(rec, keep);
            break;
        case ItemStatus::DataModified:
            // The item mask is not touched, so a row can be DataModified without any item being
            // marked.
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
        // Clearing the last marked item also clears the row's Modified flag. With columns 1 and 3
        // marked, clearing 1 leaves the row modified and clearing 3 then makes it NotModified. A
        // New row keeps its Modified flag.
        mask &= ~bit;
        m_store.setItemMask(rec, mask);
        if (!mask && !(f & RowStore::New))
            m_store.setFlags(rec, f & ~RowStore::Modified);
    }
    return 1;
}

int Data::resetUpdate()
{
    // Makes the present rows the stored state: deleted records are forgotten and the store drops
    // its change tracking, without touching the order of the primary buffer.
    m_deleted.clear();
    m_store.clearAllChanges();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

int Data::selectRow(long row, bool select)
{
    // Row 0 applies to all rows and succeeds on an empty buffer too.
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
    return 1;
}

int Data::selectRows(long first, long last, bool select)
{
    // The ends may come in either order: 5 and 2 select rows 2 to 5. The range is checked before
    // the loop, so a refused call changes nothing.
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
    return 1;
}

bool Data::isSelected(long row) const
{
    quint32 rec;
    return recordOf(row, Buffer::Primary, &rec) && (m_store.flags(rec) & RowStore::Selected);
}

long Data::getSelectedRow(long after) const
{
    // The search starts behind the given row, so passing each result back in walks through the
    // selection: 0 finds the first selected row, and a result of 0 ends the walk. Negative values
    // count as 0.
    for (long r = std::max(after, 0L) + 1; r <= rowCount(); ++r)
        if (m_store.flags(m_primary[r - 1]) & RowStore::Selected)
            return r;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Sorting

int Data::setSort(const QString &order)
{
    // Parses a comma-separated list of a column name or #number, each with an optional A or D. "#2
    // D, name" sorts by column 2 descending, then by name ascending. Only the keys are stored;
    // rows move when sort() is called.
    std::vector<SortKey> keys;
    const QStringList parts = order.split(u',', Qt::SkipEmptyParts);
    bool ok = !parts.isEmpty();
    for (const QString &part : parts) {
        const QStringList words = part.simplified().split(u' ');
        // A part of blanks only still yields one empty word, so it is caught here. Parts with no
        // characters at all were already dropped by the split.
        if (words.size() > 2 || words[0].isEmpty()) {
            ok = false;
            break;
        }
        int col = 0;
        // A number that does not parse becomes 0 and fails the range check below.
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

int Data::sort()
{
    if (m_sortKeys.empty())
        return 1;
    // Comes before the rank pointers are taken, so changes it makes to the store cannot leave them
    // stale.
    acceptPending();
    // Per-key data looked up once before sorting, kept in the same order as m_sortKeys so that one
    // index serves both.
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
            // Texts are compared by their precomputed rank, which costs two array reads per
            // comparison instead of a string comparison.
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
    // The first key that differs decides; later keys only break ties. Returning false for full
    // equality is required of a sort comparison.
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
                // NaN needs its own order because every < and > with it is false, which would make
                // it look equal to all numbers and break the sort's ordering rules. It sorts below
                // every number, and two NaNs are equal.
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
            // Descending flips the result of the comparison, so nulls, first in ascending order,
            // come last.
            if (c)
                return keys[i].descending ? c > 0 : c < 0;
        }
        return false;
    };
    // A stable sort keeps rows with equal keys in their previous order. Only the record indexes
    // move; the records stay in place.
    std::stable_sort(m_primary.begin(), m_primary.end(), compare);
    return 1;
}

size_t Data::storageBytes() const
{
    // Uses capacity rather than size, so memory reserved by the index lists but not filled is
    // included.
    return m_store.bytesUsed() + (m_primary.capacity() + m_deleted.capacity()) * sizeof(quint32);
}

} // namespace rt::dw
