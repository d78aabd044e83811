// Import and export of a data window's rows as tab-separated GBK text (the file form is in valuetext.h).
#include "data.h"
#include "valuetext.h"

#include "runtime/files/regularfile.h"
#include "runtime/text/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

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
    // Each distinct text is escaped and encoded once; rows then only copy bytes.
    std::vector<std::vector<QByteArray>> encoded(ncol);
    std::vector<std::vector<char>> done(ncol);
    for (quint32 rec : rows) {
        for (int c = 0; c < ncol; ++c) {
            if (c)
                out.put('\t');
            if (store.isNull(rec, c)) {
                out.put("\\N", 2);
                continue;
            }
            switch (store.type(c)) {
            case ColumnType::Char: {
                const quint32 id = store.textId(rec, c);
                auto &cache = encoded[c];
                auto &have = done[c];
                if (id >= cache.size()) {
                    cache.resize(store.pool(c).size());
                    have.resize(store.pool(c).size(), 0);
                }
                if (!have[id]) {
                    cache[id] = rt::gbk::encode(ValueText::escape(store.text(rec, c)));
                    have[id] = 1;
                }
                out.put(cache[id].constData(), cache[id].size());
                break;
            }
            case ColumnType::Number: {
                const double v = store.real(rec, c);
                // Whole numbers as formatNumber() writes them, without a string between.
                if (v == std::floor(v) && std::fabs(v) < 1e15) {
                    out.used(writeInteger(out.reserve(24), qint64(v)));
                } else {
                    const QByteArray text = ValueText::formatNumber(v).toLatin1();
                    out.put(text.constData(), text.size());
                }
                break;
            }
            case ColumnType::Long:
                out.used(writeInteger(out.reserve(24), store.integer(rec, c)));
                break;
            case ColumnType::DateTime:
                out.used(ValueText::writeDateTime(out.reserve(40), store.integer(rec, c)));
                break;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return -1;
    Writer out([&file](const char *p, qsizetype n) { return file.write(p, n) == n; });
    writeRows(m_store, m_primary, out);
    if (!out.finish())
        return -1; // the unfinished file is discarded with `file`
    return file.commit() ? 1 : -1;
}

long Data::importFile(const QString &path)
{
    if (path.trimmed().isEmpty() || m_def.columns.isEmpty())
        return import::BadArgument;
    QByteArray bytes;
    // A FIFO or a device in the file's place is refused unopened: it would block or never end.
    const rt::FileRead read = rt::readRegularFile(path, -1, bytes);
    if (read == rt::FileRead::CannotOpen)
        return import::CannotOpen;
    if (read != rt::FileRead::Done)
        return import::ReadError;
    if (bytes.isEmpty())
        return import::EmptyFile;
    return importText(bytes);
}

namespace {

// The bytes before they are decoded: 0, or the refusal of a file that is not the export's text.
long refusalOfBytes(const QByteArray &bytes)
{
    // A UTF-8 mark would read as GBK text ("锘"), and a bare CR as part of a value: neither is the export's form.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return import::WrongShape;
    // Chinese re-saved as UTF-8 is mostly valid GBK too, and would be stored garbled (鐧婚檰 for 登陆).
    if (rt::gbk::isUtf8(bytes) || !rt::gbk::isGbk(bytes))
        return import::NotText;
    // GBK trail bytes are 0x40 or above, so a CR byte is always the character.
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1))
        if (cr + 1 == bytes.size() || bytes.at(cr + 1) != '\n')
            return import::WrongShape;
    return 0;
}

// One import's rows, read line by line into records of the store. A refusal drops every record it added.
class Importer
{
public:
    Importer(const Definition &def, RowStore &store, long rowsHeld)
        : m_def(def)
        , m_store(store)
        , m_rowsHeld(rowsHeld)
        , m_ncol(store.columnCount())
        , m_firstRecord(store.recordCount())
        , m_widthChecked(size_t(m_ncol))
    {
        // A null key would be stored under a key nobody chose, or not at all, and its row could not be deleted.
        m_isKey.assign(size_t(m_ncol), 0);
        if (!m_def.update.table.isEmpty())
            for (const QString &key : m_def.update.keys)
                if (const int c = m_def.columnIndex(key); c >= 0)
                    m_isKey[size_t(c)] = 1;
    }

    // 0 when every line was taken, else the refusal.
    long readText(QStringView all)
    {
        qsizetype pos = 0;
        while (pos < all.size() && m_result == 0) {
            qsizetype end = all.indexOf(u'\n', pos);
            if (end < 0)
                end = all.size();
            QStringView line = all.mid(pos, end - pos);
            pos = end + 1;
            if (line.endsWith(u'\r'))
                line.chop(1);
            readLine(line);
        }
        return finish();
    }

    const std::vector<quint32> &added() const { return m_added; }

private:
    void fail(long code)
    {
        m_store.truncate(m_firstRecord);
        m_result = code;
    }

    void readLine(QStringView line)
    {
        // An empty line cannot be a row of several columns. A file of nothing else has no data row; among rows it
        // is no form the export writes.
        if (line.isEmpty() && m_ncol > 1) {
            m_emptyLine = true;
            return;
        }
        if (long(m_added.size()) >= long(INT_MAX) - m_rowsHeld) {
            fail(import::TooManyRows);
            return;
        }
        if (line.count(u'\t') != m_ncol - 1) {
            fail(import::WrongShape);
            return;
        }
        const quint32 rec = m_store.append();
        qsizetype fpos = 0;
        for (int c = 0; c < m_ncol && m_result == 0; ++c) {
            qsizetype fend = line.indexOf(u'\t', fpos);
            if (fend < 0)
                fend = line.size();
            const QStringView field = line.mid(fpos, fend - fpos);
            fpos = fend + 1;
            if (!readField(rec, c, field))
                fail(import::BadValue);
        }
        if (m_result == 0) {
            m_store.setFlags(rec, RowStore::New);
            m_added.push_back(rec);
        }
    }

    // False when the column does not take the field.
    bool readField(quint32 rec, int c, QStringView field)
    {
        if (field == u"\\N")
            return !m_isKey[size_t(c)]; // null, as the record starts
        const Column &col = m_def.columns[c];
        switch (col.type) {
        case ColumnType::Char:
            return readText(rec, c, col, field);
        case ColumnType::Number: {
            double d = 0;
            if (!ValueText::readNumber(field, &d))
                return false;
            m_store.setReal(rec, c, d);
            return true;
        }
        case ColumnType::Long: {
            qint64 l = 0;
            if (!ValueText::readLong(field, &l) || l == RowStore::NullInt)
                return false;
            m_store.setInteger(rec, c, l);
            return true;
        }
        case ColumnType::DateTime: {
            qint64 t = 0;
            if (!ValueText::readDateTime(field, &t))
                return false;
            m_store.setInteger(rec, c, t);
            return true;
        }
        }
        return true;
    }

    bool readText(quint32 rec, int c, const Column &col, QStringView field)
    {
        bool isNull = false;
        if (!ValueText::unescape(field, &m_unescaped, &isNull))
            return false;
        m_store.setText(rec, c, m_unescaped);
        if (col.width <= 0)
            return true;
        // Each distinct text is measured once.
        const quint32 id = m_store.textId(rec, c);
        auto &checked = m_widthChecked[size_t(c)];
        if (id >= checked.size())
            checked.resize(m_store.pool(c).size() + 1024, 0);
        if (checked[id])
            return true;
        checked[id] = 1;
        return rt::gbk::length(m_unescaped) <= col.width;
    }

    long finish()
    {
        if (m_result == 0 && m_emptyLine && !m_added.empty())
            fail(import::WrongShape);
        if (m_result != 0)
            return m_result;
        return m_added.empty() ? long(import::NoDataRow) : 0;
    }

    const Definition &m_def;
    RowStore &m_store;
    const long m_rowsHeld;
    const int m_ncol;
    const quint32 m_firstRecord;
    std::vector<quint32> m_added;
    std::vector<std::vector<char>> m_widthChecked;
    std::vector<char> m_isKey;
    bool m_emptyLine = false;
    long m_result = 0;
    QString m_unescaped;
};

} // namespace

long Data::importText(const QByteArray &bytes)
{
    if (const long refusal = refusalOfBytes(bytes))
        return refusal;
    const QString text = rt::gbk::decode(bytes);

    acceptPending();
    Importer importer(m_def, m_store, rowCount());
    if (const long refusal = importer.readText(text))
        return refusal;
    m_primary.insert(m_primary.end(), importer.added().begin(), importer.added().end());
    if (m_currentRow == 0)
        m_currentRow = 1;
    return long(importer.added().size());
}

} // namespace rt::dw
