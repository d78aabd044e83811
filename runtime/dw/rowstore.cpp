/*
 * Keeps each column in one vector chosen by its type, text ids for chars, doubles for numbers and
 * 64-bit integers for longs and date-times, with a record id as the index into all of them. Null
 * has no bit of its own: it is id 0, NaN or NullInt, so writers must keep real values off these
 * marks, which convert() does before setValue(). Flags run parallel to the columns, while item
 * masks and original values sit in hashes that hold entries for changed records alone.
 * setColumns() comes first, since the types it sets decide which vector later calls touch.
 */
#include "rowstore.h"

#include "valuetext.h"

namespace rt::dw {

void RowStore::setColumns(const QList<Column> &columns)
{
    // Emptying before resizing gives every column a fresh Store, so no pool or vector of the
    // former layout survives under a new type.
    m_columns.clear();
    m_columns.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        m_columns[i].type = columns[i].type;
    clear();
}

// Drops the records but keeps the column types, so append() works again at once. Swapping with an
// empty temporary releases the memory, where a vector's own clear() would keep its capacity.
void RowStore::clear()
{
    for (Store &s : m_columns) {
        decltype(s.ids)().swap(s.ids);
        decltype(s.ints)().swap(s.ints);
        decltype(s.reals)().swap(s.reals);
        s.pool.clear();
    }
    decltype(m_flags)().swap(m_flags);
    m_itemMask.clear();
    m_originals.clear();
    m_count = 0;
}

// `records` is the total to make room for, not an addition to those present.
void RowStore::reserve(quint32 records)
{
    for (Store &s : m_columns) {
        switch (s.type) {
        case ColumnType::Char:
            s.ids.reserve(records);
            break;
        case ColumnType::Number:
            s.reals.reserve(records);
            break;
        default:
            s.ints.reserve(records);
            break;
        }
    }
    m_flags.reserve(records);
}

// Every column grows by one null, so the vectors stay as long as m_flags and the former count is
// the new record's id. In an empty store the first call returns 0.
quint32 RowStore::append()
{
    for (Store &s : m_columns) {
        switch (s.type) {
        case ColumnType::Char:
            s.ids.push_back(0);
            break;
        case ColumnType::Number:
            s.reals.push_back(std::numeric_limits<double>::quiet_NaN());
            break;
        default:
            s.ints.push_back(NullInt);
            break;
        }
    }
    m_flags.push_back(0);
    return m_count++;
}

// Takes effect only when `records` is below the count; pooled texts stay in their pools.
void RowStore::truncate(quint32 records)
{
    if (records >= m_count)
        return;
    for (Store &s : m_columns) {
        switch (s.type) {
        case ColumnType::Char:
            s.ids.resize(records);
            break;
        case ColumnType::Number:
            s.reals.resize(records);
            break;
        default:
            s.ints.resize(records);
            break;
        }
    }
    m_flags.resize(records);
    // Ids are handed out again by append(), so a mask or original left behind would attach itself
    // to a new record. The loop needs the old m_count, which is why it is lowered last.
    for (quint32 r = records; r < m_count; ++r) {
        m_itemMask.remove(r);
        clearOriginals(r);
    }
    m_count = records;
}

bool RowStore::isNull(quint32 rec, int col) const
{
    const Store &s = m_columns[col];
    switch (s.type) {
    case ColumnType::Char:
        return s.ids[rec] == 0;
    case ColumnType::Number:
        // NaN compares unequal even to itself, so == could not find the null.
        return std::isnan(s.reals[rec]);
    default:
        return s.ints[rec] == NullInt;
    }
}

// A null still carries its column's type, so a caller can tell a null number from a null text.
QVariant RowStore::value(quint32 rec, int col) const
{
    const Store &s = m_columns[col];
    switch (s.type) {
    case ColumnType::Char:
        return s.ids[rec] ? QVariant(s.pool.text(s.ids[rec])) : QVariant(QMetaType(QMetaType::QString));
    case ColumnType::Number:
        return std::isnan(s.reals[rec]) ? QVariant(QMetaType(QMetaType::Double)) : QVariant(s.reals[rec]);
    case ColumnType::Long:
        return s.ints[rec] == NullInt ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(s.ints[rec]);
    case ColumnType::DateTime:
        return s.ints[rec] == NullInt ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(toDateTime(s.ints[rec]));
    }
    return {};
}

QString RowStore::text(quint32 rec, int col) const
{
    const Store &s = m_columns[col];
    return s.pool.text(s.ids[rec]);
}

void RowStore::setValue(quint32 rec, int col, const QVariant &v)
{
    Store &s = m_columns[col];
    const bool null = v.isNull();
    switch (s.type) {
    case ColumnType::Char:
        s.ids[rec] = null ? 0 : s.pool.intern(v.toString());
        break;
    case ColumnType::Number:
        s.reals[rec] = null ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
        break;
    case ColumnType::Long:
        s.ints[rec] = null ? NullInt : v.toLongLong();
        break;
    case ColumnType::DateTime:
        s.ints[rec] = null ? NullInt : fromDateTime(v.toDateTime());
        break;
    }
}

// Gives `in` the type setValue() expects. An invalid or null input succeeds as a typed null; on
// false, `out` is left as it was.
bool RowStore::convert(ColumnType type, const QVariant &in, QVariant *out)
{
    const bool null = !in.isValid() || in.isNull();
    switch (type) {
    case ColumnType::Char:
        *out = null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(in.toString());
        return true;
    case ColumnType::Number: {
        if (null) {
            *out = QVariant(QMetaType(QMetaType::Double));
            return true;
        }
        bool ok = false;
        const double d
            = in.typeId() == QMetaType::QString ? ValueText::parseNumber(in.toString(), &ok) : in.toDouble(&ok);
        // NaN is the stored null, so as a value it is refused rather than turned silently into
        // one.
        if (!ok || std::isnan(d))
            return false;
        *out = d;
        return true;
    }
    case ColumnType::Long: {
        if (null) {
            *out = QVariant(QMetaType(QMetaType::LongLong));
            return true;
        }
        bool ok = false;
        qint64 l = 0;
        if (in.typeId() == QMetaType::QString) {
            l = ValueText::parseLong(in.toString(), &ok);
        } else if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float) {
            const double d = in.toDouble();
            // A double must be whole and within 64 bits, whose limit is about 9.22e18: 3.0 becomes
            // 3, 3.5 is refused.
            ok = d == std::floor(d) && std::fabs(d) < 9.0e18;
            l = qint64(d);
        } else {
            l = in.toLongLong(&ok);
        }
        if (!ok || l == NullInt)
            return false;
        *out = l;
        return true;
    }
    case ColumnType::DateTime: {
        if (null) {
            *out = QVariant(QMetaType(QMetaType::QDateTime));
            return true;
        }
        QDateTime t;
        if (in.typeId() == QMetaType::QString) {
            qint64 v = 0;
            if (!ValueText::parseDateTime(in.toString(), &v))
                return false;
            t = toDateTime(v);
        } else if (in.typeId() == QMetaType::QDate) {
            t = QDateTime(in.toDate(), QTime(0, 0));
        } else {
            t = in.toDateTime();
        }
        if (!t.isValid())
            return false;
        *out = t;
        return true;
    }
    }
    return false;
}

// Takes the date and the time of day as they read, without the time zone, so equal clock readings
// store equal integers.
qint64 RowStore::fromDateTime(const QDateTime &t)
{
    if (!t.isValid())
        return NullInt;
    return ValueText::dayMillis(t.date(), t.time().msecsSinceStartOfDay());
}

QDateTime RowStore::toDateTime(qint64 v)
{
    if (v == NullInt)
        return {};
    qint64 days = v / 86400000;
    qint64 ms = v % 86400000;
    // Division rounds toward zero, so times before the epoch need a borrowed day: -1 gives day 0
    // and -1 ms, corrected to day -1 and 86399999 ms, the last millisecond of the day before.
    if (ms < 0) {
        ms += 86400000;
        --days;
    }
    return QDateTime(QDate::fromJulianDay(days + ValueText::EpochJulianDay), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

void RowStore::setItemMask(quint32 rec, quint64 mask)
{
    // A zero mask is stored as no entry, which itemMask() reads back as 0.
    if (mask)
        m_itemMask.insert(rec, mask);
    else
        m_itemMask.remove(rec);
}

bool RowStore::hasOriginal(quint32 rec, int col) const
{
    return m_originals.contains(key(rec, col));
}

// Without a kept original the item counts as unchanged, and its current value is the answer.
QVariant RowStore::original(quint32 rec, int col) const
{
    auto it = m_originals.constFind(key(rec, col));
    return it == m_originals.constEnd() ? value(rec, col) : it.value();
}

// Replaces an original already kept, so a caller that wants the value before the first change must
// ask hasOriginal() first.
void RowStore::setOriginal(quint32 rec, int col, const QVariant &v)
{
    m_originals.insert(key(rec, col), v);
}

void RowStore::clearOriginals(quint32 rec)
{
    if (m_originals.isEmpty())
        return;
    // The hash cannot be searched by record, so each column's key is tried: record 3, column 2 is
    // 3 * 256 + 2 = 770.
    for (int c = 0; c < int(m_columns.size()); ++c)
        m_originals.remove(key(rec, c));
}

void RowStore::clearAllChanges()
{
    m_itemMask.clear();
    m_originals.clear();
    // Clears New and Modified but keeps the selection: flags 5 (New and Selected) become 4.
    for (quint8 &f : m_flags)
        f &= quint8(Selected);
}

// Counts capacity rather than length, at 4 bytes a text id, 8 a number and 1 a flag set. The two
// hashes are left out.
size_t RowStore::bytesUsed() const
{
    size_t n = m_flags.capacity();
    for (const Store &s : m_columns)
        n += s.ids.capacity() * 4 + s.ints.capacity() * 8 + s.reals.capacity() * 8 + s.pool.bytesUsed();
    return n;
}

} // namespace rt::dw
