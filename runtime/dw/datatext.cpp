// Import and export of a data window's rows as tab-separated GBK text (the file form is in valuetext.h).
#include "data.h"
#include "importreader.h"
#include "valuetext.h"

#include "runtime/files/regularfile.h"
#include "runtime/text/gbk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>

namespace rt::dw {

namespace {

// The file form's bytes, gathered through a plain index into a buffer (QByteArray's appends cost several times
// a copy). With a sink the buffer is handed on in chunks, so that a save never holds the whole file.
class Writer
{
public:
    using Sink = std::function<bool(const char *, qsizetype)>;
    static constexpr qsizetype Chunk = 1 << 20;

    explicit Writer(Sink sink = {})
        : m_sink(std::move(sink))
    {
        grow(Chunk);
    }

    void put(char c)
    {
        room(1);
        m_data[m_used++] = c;
    }
    void put(const char *p, qsizetype n)
    {
        // An empty text may come with no storage at all: memcpy takes no null pointer, even for nothing.
        if (n <= 0)
            return;
        room(n);
        std::memcpy(m_data + m_used, p, size_t(n));
        m_used += n;
    }
    // Room for `n` bytes written straight at the returned place, then used(n).
    char *reserve(qsizetype n)
    {
        room(n);
        return m_data + m_used;
    }
    void used(qsizetype n) { m_used += n; }
    void endRow()
    {
        put('\n');
        if (m_sink && m_used >= Chunk)
            flush();
    }
    bool finish()
    {
        if (m_sink)
            flush();
        return m_ok;
    }
    QByteArray take()
    {
        m_buf.truncate(m_used);
        return std::move(m_buf);
    }

private:
    void room(qsizetype n)
    {
        if (m_used + n > m_buf.size())
            grow(std::max(m_buf.size() * 2, m_used + n));
    }
    void grow(qsizetype size)
    {
        m_buf.resize(size);
        m_data = m_buf.data();
    }
    void flush()
    {
        if (m_ok && m_used)
            m_ok = m_sink(m_data, m_used);
        m_used = 0;
    }

    Sink m_sink;
    QByteArray m_buf;
    char *m_data = nullptr;
    qsizetype m_used = 0;
    bool m_ok = true;
};

int writeInteger(char *buf, qint64 v)
{
    char digits[20];
    int n = 0;
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    int len = 0;
    if (v < 0)
        buf[len++] = '-';
    while (n)
        buf[len++] = digits[--n];
    return len;
}

void writeRows(const RowStore &store, const std::vector<quint32> &rows, Writer &out)
{
    const int ncol = store.columnCount();
    // Each distinct text is escaped and encoded once, end to end in one buffer a column; rows then only copy
    // bytes. A null is told by the stored value itself, as RowStore::isNull() tells it, without a call a value.
    struct Encoded
    {
        std::vector<quint32> start; // id -> offset in bytes; Unknown until first met
        std::vector<quint32> end;
        std::vector<char> bytes;
    };
    static constexpr quint32 Unknown = std::numeric_limits<quint32>::max();
    std::vector<Encoded> encoded(ncol);
    std::vector<ColumnType> types(ncol);
    for (int c = 0; c < ncol; ++c)
        types[c] = store.type(c);
    for (quint32 rec : rows) {
        for (int c = 0; c < ncol; ++c) {
            if (c)
                out.put('\t');
            switch (types[c]) {
            case ColumnType::Char: {
                const quint32 id = store.textId(rec, c);
                if (!id) {
                    out.put("\\N", 2);
                    break;
                }
                Encoded &e = encoded[c];
                if (id >= e.start.size()) {
                    e.start.resize(store.pool(c).size(), Unknown);
                    e.end.resize(store.pool(c).size(), 0);
                }
                if (e.start[id] == Unknown) {
                    const QByteArray b = rt::gbk::encode(ValueText::escape(store.pool(c).text(id)));
                    if (e.bytes.size() + size_t(b.size()) >= Unknown)
                        qBadAlloc();
                    e.start[id] = quint32(e.bytes.size());
                    e.bytes.insert(e.bytes.end(), b.constData(), b.constData() + b.size());
                    e.end[id] = quint32(e.bytes.size());
                }
                out.put(e.bytes.data() + e.start[id], qsizetype(e.end[id] - e.start[id]));
                break;
            }
            case ColumnType::Number: {
                const double v = store.real(rec, c);
                if (std::isnan(v)) {
                    out.put("\\N", 2);
                } else if (v == std::floor(v) && std::fabs(v) < 1e15) {
                    // Whole numbers as formatNumber() writes them, without a string between.
                    out.used(writeInteger(out.reserve(24), qint64(v)));
                } else {
                    const QByteArray text = ValueText::formatNumber(v).toLatin1();
                    out.put(text.constData(), text.size());
                }
                break;
            }
            case ColumnType::Long: {
                const qint64 v = store.integer(rec, c);
                if (v == RowStore::NullInt)
                    out.put("\\N", 2);
                else
                    out.used(writeInteger(out.reserve(24), v));
                break;
            }
            case ColumnType::DateTime: {
                const qint64 v = store.integer(rec, c);
                if (v == RowStore::NullInt)
                    out.put("\\N", 2);
                else
                    out.used(ValueText::writeDateTime(out.reserve(40), v));
                break;
            }
            }
        }
        out.endRow();
    }
}

} // namespace

QByteArray Data::exportText() const
{
    Writer out;
    writeRows(m_store, m_primary, out);
    return out.take();
}

int Data::saveAs(const QString &path) const
{
    if (path.trimmed().isEmpty())
        return -1;
    // A text GBK cannot hold would come back as '?': refuse rather than write a file that loses it.
    for (int c = 0; c < m_store.columnCount(); ++c) {
        if (m_store.type(c) != ColumnType::Char)
            continue;
        const TextPool &pool = m_store.pool(c);
        for (quint32 id = 1; id < pool.size(); ++id)
            if (!rt::gbk::canEncode(pool.text(id)))
                return -1;
    }
    // Whole or not at all, and an existing file keeps its owner, mode and links; a FIFO or device is refused.
    rt::FileReplacement file(path, rt::newFileMode());
    Writer out([&file](const char *p, qsizetype n) { return file.write(p, n); });
    writeRows(m_store, m_primary, out);
    if (!out.finish())
        return -1; // the unfinished contents are dropped with `file`
    return file.commit() ? 1 : -1;
}

long Data::importFile(const QString &path)
{
    if (path.trimmed().isEmpty() || m_def.columns.isEmpty())
        return import::BadArgument;
    ImportReader file(path);
    if (const long refused = file.check())
        return refused;
    acceptPending();
    const quint32 first = m_store.recordCount();
    const long added = file.read(m_def, m_store, long(INT_MAX) - rowCount());
    if (added < 1)
        return added;
    m_primary.resize(m_primary.size() + size_t(added));
    std::iota(m_primary.end() - added, m_primary.end(), first);
    if (m_currentRow == 0)
        m_currentRow = 1;
    return added;
}

} // namespace rt::dw
