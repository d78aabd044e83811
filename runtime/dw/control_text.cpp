// Import and export of a data window's rows as tab-separated GBK text (the file form is in valuetext.h).
#include "control.h"
#include "valuetext.h"

#include "runtime/text/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <climits>

namespace rt::dw {

// Works from the store alone, so text still waiting in an open field is missing until acceptText
// has stored it. Rows come in the order of m_primary, each closed by a newline, the last one too;
// with no rows the result is empty.
QByteArray Control::exportText() const
{
    const int ncol = m_store.columnCount();
    // Each distinct text is escaped and encoded once; rows then only copy bytes.
    std::vector<std::vector<QByteArray>> encoded(ncol);
    // Tells an encoded text from an unused cache slot, which an empty QByteArray alone could not
    // do. A column with 10,000 rows and 3 distinct texts is escaped and encoded 3 times.
    std::vector<std::vector<char>> done(ncol);
    QByteArray out;
    out.reserve(qsizetype(m_primary.size()) * 64);
    RowStore &store = const_cast<RowStore &>(m_store);
    for (quint32 rec : m_primary) {
        for (int c = 0; c < ncol; ++c) {
            if (c)
                out += '\t';
            if (m_store.isNull(rec, c)) {
                // importFile takes exactly this field as null before it looks at the column type,
                // so both sides must keep the same spelling.
                out += "\\N";
                continue;
            }
            switch (m_store.type(c)) {
            case ColumnType::Char: {
                const quint32 id = m_store.textId(rec, c);
                auto &cache = encoded[c];
                auto &have = done[c];
                if (id >= cache.size()) {
                    cache.resize(store.pool(c).size());
                    have.resize(store.pool(c).size(), 0);
                }
                if (!have[id]) {
                    cache[id] = rt::gbk::encode(ValueText::escape(m_store.text(rec, c)));
                    have[id] = 1;
                }
                out += cache[id];
                break;
            }
            case ColumnType::Number: out += ValueText::formatNumber(m_store.real(rec, c)).toLatin1(); break;
            case ColumnType::Long: out += QByteArray::number(m_store.integer(rec, c)); break;
            case ColumnType::DateTime: ValueText::appendDateTime(out, m_store.integer(rec, c)); break;
            }
        }
        out += '\n';
    }
    return out;
}

int Control::saveAs(const QString &path) const
{
    if (path.trimmed().isEmpty())
        return -1;
    // A text GBK cannot hold would come back as '?': refuse rather than write a file that loses it.
    RowStore &store = const_cast<RowStore &>(m_store);
    for (int c = 0; c < m_store.columnCount(); ++c) {
        if (m_store.type(c) != ColumnType::Char)
            continue;
        // Walks the pools instead of the rows, so a text shared by many rows is tested once.
        const TextPool &pool = store.pool(c);
        for (quint32 id = 1; id < pool.size(); ++id)
            if (!rt::gbk::canEncode(pool.text(id)))
                return -1;
    }
    // QSaveFile writes beside the target and puts the result in place only at commit, so each
    // early return below leaves a file that was already there unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QByteArray bytes = exportText();
    if (file.write(bytes) != bytes.size())
        return -1;
    return file.commit() ? 1 : -1;
}

long Control::importFile(const QString &path)
{
    if (path.trimmed().isEmpty() || m_def.columns.isEmpty())
        return import::BadArgument;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return import::CannotOpen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return import::CannotOpen;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return import::ReadError;
    file.close();
    if (bytes.isEmpty())
        return import::EmptyFile;
    if (bytes.contains('\0') || !rt::gbk::isValid(bytes))
        return import::NotText;
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return import::NotText;

    // Pending field text is stored first, because refreshEditors at the end fills the fields from
    // the store and would overwrite it.
    acceptText();
    const int ncol = m_store.columnCount();
    const quint32 firstRecord = m_store.recordCount();
    std::vector<quint32> added;
    std::vector<std::vector<char>> widthChecked(ncol);
    long result = 0;
    auto fail = [&](long code) {
        // Drops the records appended since the start. Both loops stop on a result other than 0, so
        // a failure code must not be 0.
        m_store.truncate(firstRecord);
        result = code;
    };
    QStringView all(text);
    qsizetype pos = 0;
    QString unescaped;
    while (pos < all.size() && result == 0) {
        qsizetype end = all.indexOf(u'\n', pos);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An empty line cannot be a row of several columns; it is passed over like the end of the file.
        if (line.isEmpty() && ncol > 1)
            continue;
        // The new rows are not in m_primary yet, so they are counted apart from rowCount();
        // together they may reach INT_MAX, no more.
        if (long(added.size()) >= long(INT_MAX) - rowCount()) {
            fail(import::TooManyRows);
            break;
        }
        if (line.count(u'\t') != ncol - 1) {
            fail(import::WrongShape);
            break;
        }
        const quint32 rec = m_store.append();
        qsizetype fpos = 0;
        for (int c = 0; c < ncol && result == 0; ++c) {
            qsizetype fend = line.indexOf(u'\t', fpos);
            if (fend < 0)
                fend = line.size();
            const QStringView field = line.mid(fpos, fend - fpos);
            fpos = fend + 1;
            if (field == u"\\N")
                continue;   // null, as the record starts
            const Column &col = m_def.columns[c];
            bool ok = true;
            switch (col.type) {
            case ColumnType::Char: {
                bool isNull = false;
                if (!ValueText::unescape(field, &unescaped, &isNull)) {
                    ok = false;
                    break;
                }
                m_store.setText(rec, c, unescaped);
                const quint32 id = m_store.textId(rec, c);
                if (col.width > 0) {
                    auto &checked = widthChecked[c];
                    // Grown with 1024 spare places, so that a file of many new texts does not
                    // resize the list at each one.
                    if (id >= checked.size())
                        checked.resize(m_store.pool(c).size() + 1024, 0);
                    if (!checked[id]) {
                        // The width counts GBK bytes: a width of 4 takes two Chinese characters or
                        // four ASCII ones. One check for each distinct text is enough, since the
                        // first one too long ends the import.
                        ok = rt::gbk::length(unescaped) <= col.width;
                        checked[id] = 1;
                    }
                }
                break;
            }
            case ColumnType::Number: {
                const double d = ValueText::parseNumber(field, &ok);
                if (ok)
                    m_store.setReal(rec, c, d);
                break;
            }
            case ColumnType::Long: {
                const qint64 l = ValueText::parseLong(field, &ok);
                // NullInt is the store's mark for null in an integer column, so a number equal to
                // it would read back as null and is refused.
                ok = ok && l != RowStore::NullInt;
                if (ok)
                    m_store.setInteger(rec, c, l);
                break;
            }
            case ColumnType::DateTime: {
                qint64 t = 0;
                ok = ValueText::parseDateTime(field, &t);
                if (ok)
                    m_store.setInteger(rec, c, t);
                break;
            }
            }
            if (!ok)
                fail(import::BadValue);
        }
        if (result == 0) {
            m_store.setFlags(rec, RowStore::New);
            added.push_back(rec);
        }
    }
    if (result != 0)
        return result;
    if (added.empty())
        return import::NoDataRow;
    m_primary.insert(m_primary.end(), added.begin(), added.end());
    // 0 means that no row is current; the first rows to arrive make row 1 current.
    if (m_currentRow == 0)
        m_currentRow = 1;
    refreshEditors();
    updateScrollBars();
    viewport()->update();
    return long(added.size());
}

} // namespace rt::dw
