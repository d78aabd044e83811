#include "importreader.h"

#include "data.h"
#include "valuetext.h"

#include "runtime/files/regularfile.h"
#include "runtime/text/gbk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace rt::dw {

namespace {

// A CR byte that ends no line (GBK trail bytes are 0x40 or above, so a CR byte is always the character). A piece
// ends with a line's LF or at the file's end, so a CR is never cut from its LF.
bool hasBareCr(const char *p, qsizetype n)
{
    for (const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(n))); cr;
         cr = static_cast<const char *>(std::memchr(cr + 1, '\r', size_t(p + n - cr - 1))))
        if (cr + 1 == p + n || cr[1] != '\n')
            return true;
    return false;
}

bool hasWide(const char *p, qsizetype n)
{
    return std::any_of(p, p + n, [](char c) { return uchar(c) >= 0x80; });
}

} // namespace

// What the bytes seen so far say of the whole file. A piece ends at an LF, which is neither a GBK trail byte nor
// part of a UTF-8 sequence, so the whole is GBK (or UTF-8) exactly when every piece is.
struct ImportReader::Bytes
{
    qint64 total = 0;
    bool bom = false;
    bool wide = false; // any byte above ASCII
    bool utf8 = true; // every such byte in well-formed UTF-8
    bool gbk = true;
    bool bareCr = false;

    void see(const char *p, qsizetype n)
    {
        // The mark would read as GBK text ("锘"); the first piece holds it whole unless an LF comes first.
        if (total == 0)
            bom = n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
        total += n;
        if (!gbk)
            return; // refused as no text whatever follows
        const QByteArray bytes = QByteArray::fromRawData(p, n);
        if (utf8) {
            if (rt::gbk::isUtf8(bytes))
                wide = true;
            else if (hasWide(p, n))
                utf8 = false;
        }
        gbk = rt::gbk::isGbk(bytes);
        bareCr = bareCr || hasBareCr(p, n);
    }

    long verdict() const
    {
        if (total == 0)
            return import::EmptyFile;
        if (bom)
            return import::WrongShape;
        // Chinese re-saved as UTF-8 is mostly valid GBK too, and would be stored garbled (鐧婚檰 for 登陆).
        if ((utf8 && wide) || !gbk)
            return import::NotText;
        if (bareCr)
            return import::WrongShape;
        return 0;
    }
};

ImportReader::ImportReader(const QString &path)
    : m_fd(rt::openRegularFile(path))
{
}

ImportReader::~ImportReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Hands `take` the file from its start in pieces that end with an LF (the last one: with the file). 0 when the
// file was read to its end, ReadError, or the first refusal `take` returns (reading stops there).
template<typename Take> long ImportReader::pieces(Take &&take)
{
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        return import::ReadError;
    QByteArray buf(Piece, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == buf.size())
            buf.resize(buf.size() * 2); // a line longer than a piece
        const ssize_t n = ::read(m_fd, buf.data() + have, size_t(buf.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return import::ReadError;
        if (n == 0)
            return have ? take(buf.constData(), have) : 0;
        // What was kept from before holds no LF: the last one, if any, is among the bytes just read.
        const qsizetype from = have;
        have += n;
        qsizetype done = have;
        while (done > from && buf.at(done - 1) != '\n')
            --done;
        if (done == from)
            continue;
        if (const long refused = take(buf.constData(), done))
            return refused;
        std::memmove(buf.data(), buf.constData() + done, size_t(have - done));
        have -= done;
    }
}

long ImportReader::check()
{
    if (m_fd < 0)
        return import::CannotOpen;
    Bytes bytes;
    if (const long failed = pieces([&](const char *p, qsizetype n) {
            bytes.see(p, n);
            return 0L;
        }))
        return failed;
    return bytes.verdict();
}

long ImportReader::read(const Definition &def, RowStore &store, long maxRows)
{
    if (m_fd < 0)
        return import::CannotOpen;
    const int ncol = store.columnCount();
    const quint32 firstRecord = store.recordCount();
    long added = 0;
    std::vector<std::vector<char>> widthChecked(ncol);
    // A null key would be stored under a key nobody chose, or not at all, and its row could not be deleted.
    std::vector<char> isKey(ncol, 0);
    if (!def.update.table.isEmpty())
        for (const QString &key : def.update.keys)
            if (const int c = def.columnIndex(key); c >= 0)
                isKey[c] = 1;
    bool emptyLine = false;
    QString unescaped;

    // One line into one record; 0 or the refusal.
    auto takeLine = [&](QStringView line) -> long {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An empty line cannot be a row of several columns. A file of nothing else has no data row; among rows it
        // is no form the export writes.
        if (line.isEmpty() && ncol > 1) {
            emptyLine = true;
            return 0;
        }
        if (added >= maxRows)
            return import::TooManyRows;
        if (line.count(u'\t') != ncol - 1)
            return import::WrongShape;
        const quint32 rec = store.append();
        qsizetype fpos = 0;
        for (int c = 0; c < ncol; ++c) {
            qsizetype fend = line.indexOf(u'\t', fpos);
            if (fend < 0)
                fend = line.size();
            const QStringView field = line.mid(fpos, fend - fpos);
            fpos = fend + 1;
            if (field == u"\\N") {
                if (isKey[c])
                    return import::BadValue;
                continue; // null, as the record starts
            }
            const Column &col = def.columns[c];
            bool ok = true;
            switch (col.type) {
            case ColumnType::Char: {
                bool isNull = false;
                if (!ValueText::unescape(field, &unescaped, &isNull)) {
                    ok = false;
                    break;
                }
                store.setText(rec, c, unescaped);
                const quint32 id = store.textId(rec, c);
                if (col.width > 0) {
                    auto &checked = widthChecked[c];
                    if (id >= checked.size())
                        checked.resize(store.pool(c).size() + 1024, 0);
                    if (!checked[id]) {
                        ok = rt::gbk::length(unescaped) <= col.width;
                        checked[id] = 1;
                    }
                }
                break;
            }
            case ColumnType::Number: {
                double d = 0;
                ok = ValueText::readNumber(field, &d);
                if (ok)
                    store.setReal(rec, c, d);
                break;
            }
            case ColumnType::Long: {
                qint64 l = 0;
                ok = ValueText::readLong(field, &l) && l != RowStore::NullInt;
                if (ok)
                    store.setInteger(rec, c, l);
                break;
            }
            case ColumnType::DateTime: {
                qint64 t = 0;
                ok = ValueText::readDateTime(field, &t);
                if (ok)
                    store.setInteger(rec, c, t);
                break;
            }
            }
            if (!ok)
                return import::BadValue;
        }
        store.setFlags(rec, RowStore::New);
        ++added;
        return 0;
    };

    // The bytes are judged again piece by piece, so that a file changed since check() cannot bring in a line
    // that check() would have refused.
    long result = pieces([&](const char *p, qsizetype n) -> long {
        const QByteArray bytes = QByteArray::fromRawData(p, n);
        if (!rt::gbk::isGbk(bytes))
            return import::NotText;
        if (hasBareCr(p, n))
            return import::WrongShape;
        const QString text = rt::gbk::decode(bytes);
        const QStringView all(text);
        for (qsizetype pos = 0; pos < all.size();) {
            qsizetype end = all.indexOf(u'\n', pos);
            if (end < 0)
                end = all.size();
            if (const long refused = takeLine(all.mid(pos, end - pos)))
                return refused;
            pos = end + 1;
        }
        return 0;
    });
    if (result == 0 && emptyLine && added)
        result = import::WrongShape;
    if (result == 0 && !added)
        result = import::NoDataRow;
    if (result != 0) {
        store.truncate(firstRecord);
        return result;
    }
    return added;
}

} // namespace rt::dw
