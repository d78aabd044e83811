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

int codePointUnits(const QString &text, qsizetype i)
{
    return (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// One code point, encoded on its own: one byte ('?' when GBK has no form) or a lead/trail pair.
QByteArray encodeOne(QStringView cp)
{
    if (cp.size() == 1 && cp.at(0).unicode() < 0x80)
        return QByteArray(1, char(cp.at(0).unicode()));
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(cp);
    // A lone 0x80 (the euro sign of some tables) is no GBK character and would not read back.
    if (encoder.hasError() || bytes.size() != 2 || !isLeadByte(uchar(bytes.at(0))))
        return QByteArrayLiteral("?");
    return bytes;
}

// True when the bytes hold exactly one 1- or 2-byte character per code point of the text.
bool matchesCodePoints(const QString &text, const QByteArray &bytes)
{
    qsizetype b = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointUnits(text, i)) {
        if (b >= bytes.size())
            return false;
        const uchar c = uchar(bytes.at(b));
        if (c == 0x80 || c == 0xFF)
            return false;
        b += isLeadByte(c) ? 2 : 1;
    }
    return b == bytes.size();
}

// Byte offset (from 0) of every code point, plus the total at the end, with its index in the text.
struct Layout
{
    std::vector<int> byteAt;
    std::vector<qsizetype> indexAt;
};

Layout layoutOf(const QString &text)
{
    Layout l;
    const QByteArray bytes = encode(text);
    int b = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointUnits(text, i)) {
        l.byteAt.push_back(b);
        l.indexAt.push_back(i);
        b += isLeadByte(uchar(bytes.at(b))) ? 2 : 1;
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
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError() && matchesCodePoints(text, bytes))
        return bytes;
    bytes.clear();
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const int n = codePointUnits(text, i);
        bytes += encodeOne(QStringView(text).mid(i, n));
        i += n;
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.isNull())
        return QString();
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.isNull())
        text = QString("");
    return text;
}

bool isValid(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// A byte scan: GB18030's four-byte forms (a digit as second byte) read back as text GBK cannot write.
bool isGbk(const QByteArray &bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = p[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            continue;
        }
        if (!isLeadByte(c) || i + 1 >= n)
            return false;
        const uchar t = p[++i];
        if (t < 0x40 || t == 0x7F || t == 0xFF)
            return false;
    }
    return true;
}

bool canEncode(const QString &text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError() && matchesCodePoints(text, bytes))
        return true;
    for (qsizetype i = 0; i < text.size();) {
        const int n = codePointUnits(text, i);
        const QStringView cp = QStringView(text).mid(i, n);
        if (encodeOne(cp) == "?" && cp != u"?")
            return false;
        i += n;
    }
    return true;
}

int length(const QString &text)
{
    return int(encode(text).size());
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
