#include "runtime/text/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace rt::gbk {

namespace {

bool isLeadByte(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(uchar b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

int codePointUnits(const QString &text, qsizetype i)
{
    return (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// The two-byte codes both ways. A code is taken only when GB18030 reads it as one character that the GBK encoder
// writes back as the same two bytes: the codecs disagree on some codes (A2E3 reads as the euro sign, which GBK
// writes as a single 0x80) and on some private-use characters, and a text that crossed one of those would not
// come back as it went.
class Table
{
public:
    static constexpr int Trails = 0xFF - 0x40;

    Table()
        : m_fromUnicode(0x10000, 0)
        , m_toUnicode(size_t(0xFF - 0x81) * Trails, 0)
    {
        // An error stays counted in a codec, and resetState() leaves an ICU codec unusable: a fresh one then.
        QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
        QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char code[2] = { char(lead), char(trail) };
                const QString c = decoder.decode(QByteArrayView(code, 2));
                const bool read = !decoder.hasError() && c.size() == 1 && c.at(0).unicode() >= 0x80
                    && c.at(0) != QChar::ReplacementCharacter && !c.at(0).isSurrogate();
                if (decoder.hasError())
                    decoder = QStringDecoder("GB18030", QStringConverter::Flag::Stateless);
                if (!read)
                    continue;
                const QByteArray back = encoder.encode(c);
                const bool written = !encoder.hasError() && back == QByteArrayView(code, 2);
                if (encoder.hasError())
                    encoder = QStringEncoder("GBK", QStringConverter::Flag::Stateless);
                if (!written)
                    continue;
                m_toUnicode[index(uchar(lead), uchar(trail))] = c.at(0).unicode();
                m_fromUnicode[c.at(0).unicode()] = quint16(lead << 8 | trail);
            }
        }
    }

    // 0: no character of the table
    char16_t toUnicode(uchar lead, uchar trail) const
    {
        return isLeadByte(lead) && isTrailByte(trail) ? m_toUnicode[index(lead, trail)] : 0;
    }
    // 0: GBK has no two-byte form for the unit
    quint16 fromUnicode(char16_t unit) const { return m_fromUnicode[unit]; }

private:
    static size_t index(uchar lead, uchar trail) { return size_t(lead - 0x81) * Trails + (trail - 0x40); }

    std::vector<quint16> m_fromUnicode;
    std::vector<char16_t> m_toUnicode;
};

const Table &table()
{
    static const Table t;
    return t;
}

// Bytes of one code point: 1 for ASCII and for the '?' that stands in for a character GBK cannot hold, else 2.
int bytesOf(const Table &t, const QString &text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    return u >= 0x80 && t.fromUnicode(u) ? 2 : 1;
}

// Byte offset (from 0) of every code point, plus the total at the end, with its index in the text.
struct Layout
{
    std::vector<int> byteAt;
    std::vector<qsizetype> indexAt;
};

Layout layoutOf(const QString &text)
{
    const Table &t = table();
    Layout l;
    int b = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointUnits(text, i)) {
        l.byteAt.push_back(b);
        l.indexAt.push_back(i);
        b += bytesOf(t, text, i);
    }
    l.byteAt.push_back(b);
    l.indexAt.push_back(text.size());
    return l;
}

// Whole characters lying within bytes [from, to) of the text.
QString slice(const QString &text, const Layout &l, int from, int to)
{
    std::size_t first = 0;
    while (first + 1 < l.byteAt.size() && l.byteAt[first] < from)
        ++first;
    std::size_t last = first;
    while (last + 1 < l.byteAt.size() && l.byteAt[last + 1] <= to)
        ++last;
    if (last <= first)
        return QString(""); // empty, not null
    return text.mid(l.indexAt[first], l.indexAt[last] - l.indexAt[first]);
}

} // namespace

QByteArray encode(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const Table &t = table();
    QByteArray bytes(length(text), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); i += codePointUnits(text, i)) {
        const char16_t u = text.at(i).unicode();
        const quint16 code = u >= 0x80 ? t.fromUnicode(u) : 0;
        if (u < 0x80) {
            *out++ = char(u);
        } else if (code) {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        } else {
            *out++ = '?';
        }
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.isNull())
        return QString();
    const Table &t = table();
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype used = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80) {
            out[used++] = p[i];
            continue;
        }
        const char16_t c = i + 1 < n ? t.toUnicode(p[i], p[i + 1]) : 0;
        out[used++] = c ? c : char16_t(QChar::ReplacementCharacter);
        if (c)
            ++i;
    }
    text.truncate(used);
    return text;
}

bool isValid(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Exactly the bytes decode() reads as characters that encode() writes back the same: no NUL, no code outside the
// table (GB18030's four-byte forms and the two-byte codes the codecs disagree on).
bool isGbk(const QByteArray &bytes)
{
    const Table &t = table();
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = p[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            continue;
        }
        if (i + 1 >= n || !t.toUnicode(c, p[i + 1]))
            return false;
        ++i;
    }
    return true;
}

bool isUtf8(const QByteArray &bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    bool wide = false;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        wide = true;
        // The shortest form only, no surrogates, nothing past U+10FFFF: what an editor writes.
        int more = 0;
        uchar low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return wide;
}

bool canEncode(const QString &text)
{
    const Table &t = table();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x80 && !t.fromUnicode(u))
            return false;
    }
    return true;
}

int length(const QString &text)
{
    const Table &t = table();
    int n = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointUnits(text, i))
        n += bytesOf(t, text, i);
    return n;
}

QString left(const QString &text, int bytes)
{
    if (text.isNull())
        return QString();
    return slice(text, layoutOf(text), 0, qMax(bytes, 0));
}

QString right(const QString &text, int bytes)
{
    if (text.isNull())
        return QString();
    const Layout l = layoutOf(text);
    const int total = l.byteAt.back();
    return slice(text, l, total - qBound(0, bytes, total), total);
}

QString mid(const QString &text, int start, int bytes)
{
    if (text.isNull())
        return QString();
    const Layout l = layoutOf(text);
    const int total = l.byteAt.back();
    const int from = qMax(start, 1) - 1;
    const int to = bytes < 0 ? total : int(qMin<qint64>(qint64(from) + bytes, total));
    return slice(text, l, from, to);
}

int pos(const QString &text, const QString &find, int start)
{
    if (text.isEmpty() || find.isEmpty())
        return 0;
    const QByteArray hay = encode(text);
    const QByteArray needle = encode(find);
    const Layout l = layoutOf(text);
    const int from = qMax(start, 1) - 1;
    for (std::size_t i = 0; i + 1 < l.byteAt.size(); ++i) {
        const int at = l.byteAt[i];
        if (at < from)
            continue;
        if (at + needle.size() > hay.size())
            break;
        // Only matches that start on a character's first byte count.
        if (QByteArrayView(hay).sliced(at, needle.size()) == needle)
            return at + 1;
    }
    return 0;
}

QString leftTrim(const QString &text)
{
    if (text.isNull())
        return QString();
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return i == 0 ? text : text.mid(i);
}

QString rightTrim(const QString &text)
{
    if (text.isNull())
        return QString();
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return n == text.size() ? text : QString(text.left(n));
}

QString trim(const QString &text)
{
    return leftTrim(rightTrim(text));
}

QString space(int bytes)
{
    return QString(qMax(bytes, 0), u' ');
}

} // namespace rt::gbk
