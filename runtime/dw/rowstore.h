#pragma once

#include "columnmemory.h"
#include "definition.h"
#include "textpool.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <cmath>
#include <limits>
#include <vector>

namespace rt::dw {

// The values of every record a data window holds, column by column and typed: texts as ids into a pool per
// column, whole numbers and date-times as 64-bit integers, numbers as doubles. The buffers (rows shown, rows
// deleted) are lists of record ids on top, so sorting or deleting moves ids, never values.
class RowStore
{
public:
    static constexpr qint64 NullInt = std::numeric_limits<qint64>::min();

    void setColumns(const QList<Column> &columns);
    void clear();
    int columnCount() const { return int(m_columns.size()); }
    ColumnType type(int col) const { return m_columns[col].type; }
    quint32 recordCount() const { return m_count; }
    void reserve(quint32 records);

    quint32 append(); // a record with every value null
    void truncate(quint32 records); // drops the records from `records` on

    bool isNull(quint32 rec, int col) const;
    QVariant value(quint32 rec, int col) const; // QString / qint64 / double / QDateTime; null as typed null
    QString text(quint32 rec, int col) const; // texts only
    quint32 textId(quint32 rec, int col) const { return m_columns[col].ids[rec]; }
    qint64 integer(quint32 rec, int col) const { return m_columns[col].ints[rec]; }
    double real(quint32 rec, int col) const { return m_columns[col].reals[rec]; }

    // The value must already have the column's type (see convert()).
    void setValue(quint32 rec, int col, const QVariant &value);
    void setText(quint32 rec, int col, const QString &text)
    {
        m_columns[col].ids[rec] = m_columns[col].pool.intern(text);
    }
    void setTextId(quint32 rec, int col, quint32 id) { m_columns[col].ids[rec] = id; }
    void setInteger(quint32 rec, int col, qint64 v) { m_columns[col].ints[rec] = v; }
    void setReal(quint32 rec, int col, double v) { m_columns[col].reals[rec] = v; }

    TextPool &pool(int col) { return m_columns[col].pool; }
    const TextPool &pool(int col) const { return m_columns[col].pool; }

    // A value of any type in the column's type; false when it does not convert.
    static bool convert(ColumnType type, const QVariant &in, QVariant *out);
    // Date-times as stored: milliseconds of a naive local wall clock, comparable as integers.
    static qint64 fromDateTime(const QDateTime &t);
    static QDateTime toDateTime(qint64 v);

    // Record flags.
    enum Flag : quint8
    {
        New = 1,
        Modified = 2,
        Selected = 4
    };
    quint8 flags(quint32 rec) const { return m_flags[rec]; }
    void setFlags(quint32 rec, quint8 f) { m_flags[rec] = f; }

    // Items changed since retrieval (bit per column) and their values before the first change.
    quint64 itemMask(quint32 rec) const { return m_itemMask.value(rec, 0); }
    void setItemMask(quint32 rec, quint64 mask);
    bool hasOriginal(quint32 rec, int col) const;
    QVariant original(quint32 rec, int col) const;
    void setOriginal(quint32 rec, int col, const QVariant &v);
    void clearOriginals(quint32 rec);
    void clearAllChanges();

    size_t bytesUsed() const;

private:
    struct Store
    {
        ColumnType type = ColumnType::Char;
        ColumnVector<quint32> ids;
        ColumnVector<qint64> ints;
        ColumnVector<double> reals;
        TextPool pool;
    };
    static quint64 key(quint32 rec, int col) { return (quint64(rec) << 8) | quint64(col); }

    std::vector<Store> m_columns;
    ColumnVector<quint8> m_flags;
    QHash<quint32, quint64> m_itemMask;
    QHash<quint64, QVariant> m_originals;
    quint32 m_count = 0;
};

} // namespace rt::dw
