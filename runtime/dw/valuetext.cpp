/*
 * Converts date-times, counters and numbers between text and the values a store holds, and escapes
 * texts so that they contain no tab or line break. A date-time is a count of milliseconds from
 * 1970-01-01 00:00, with no time zone applied. The parse functions tolerate surrounding blanks and
 * several spellings; the read functions accept just one canonical spelling, for date-times and
 * numbers by writing the value back and comparing. Plain digits are read by hand first, and
 * QLocale sees only what that cannot settle.
 */
#include "valuetext.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt::dw::ValueText {

namespace {

// The two overloads let one parse() template serve UTF-16 and Latin-1 text; uchar keeps bytes
// above 127 from turning negative.
inline int unit(QStringView s, qsizetype i)
{
    return s[i].unicode();
}
inline int unit(QLatin1String s, qsizetype i)
{
    return uchar(s[i].toLatin1());
}

// Takes exactly `count` ASCII digits. Running past the end is an ordinary false, so callers need
// no length check of their own, and `*out` is written only on success.
template<typename S> bool digits(S s, qsizetype pos, int count, int *out)
{
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const int c = unit(s, pos + i);
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// Days from 1970-01-01 of a valid date of years 1 to 9999, as QDate counts them (proleptic Gregorian), without
// QDate's calendar machinery: a retrieval parses one date-time a row.
bool civilDays(int y, int m, int d, qint64 *days)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > lengths[m - 1] + (m == 2 && leap))
        return false;
    // Years counted from March, so that the leap day ends a year.
    const int ya = m <= 2 ? y - 1 : y;
    // An era is 400 years or 146097 days. 1970-01-01 gives ya 1969, era 4, yoe 369, doy 306 and
    // doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
    const int era = ya / 400;
    const int yoe = ya - era * 400;
    // With months numbered from March as 0, (153 * month + 2) / 5 is the number of days before the
    // month: 0, 31, 61, 92 for March to June.
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *days = qint64(era) * 146097 + doe - 719468;
    return true;
}

// Takes YYYY-MM-DD, optionally followed by a run of blanks or T, HH:MM, then :SS, then a fraction;
// anything else left over fails. Absent parts count as zero, so a bare date is midnight. `*out`
// keeps its value on failure.
template<typename S> bool parse(S s, qint64 *out)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && unit(s, begin) == ' ')
        ++begin;
    while (end > begin && unit(s, end - 1) == ' ')
        --end;
    s = s.mid(begin, end - begin);
    int y, mo, d;
    if (s.size() < 10 || !digits(s, 0, 4, &y) || unit(s, 4) != '-' || !digits(s, 5, 2, &mo) || unit(s, 7) != '-'
        || !digits(s, 8, 2, &d))
        return false;
    qint64 days = 0;
    if (!civilDays(y, mo, d, &days))
        return false;
    int h = 0, mi = 0, sec = 0, ms = 0;
    qsizetype p = 10;
    if (p < s.size()) {
        if (unit(s, p) != ' ' && unit(s, p) != 'T')
            return false;
        while (p < s.size() && (unit(s, p) == ' ' || unit(s, p) == 'T'))
            ++p;
        if (!digits(s, p, 2, &h) || p + 2 >= s.size() || unit(s, p + 2) != ':' || !digits(s, p + 3, 2, &mi))
            return false;
        p += 5;
        if (p < s.size()) {
            if (unit(s, p) != ':' || !digits(s, p + 1, 2, &sec))
                return false;
            p += 3;
            if (p < s.size()) {
                if (unit(s, p) != '.' || p + 1 >= s.size())
                    return false;
                ++p;
                // Fractions beyond milliseconds are cut, as a timestamp(3) column keeps them.
                int scale = 100;
                for (; p < s.size(); ++p) {
                    const int c = unit(s, p);
                    if (c < '0' || c > '9')
                        return false;
                    ms += (c - '0') * scale;
                    // ".5" gives 500 and ".9999" gives 900 + 90 + 9 = 999: after three digits the
                    // scale is 0, so further ones are checked but add nothing.
                    scale /= 10;
                }
            }
        }
        // 24:00 and a leap second's 60 are refused.
        if (h > 23 || mi > 59 || sec > 59)
            return false;
    }
    *out = days * 86400000 + ((h * 60 + mi) * 60 + sec) * 1000 + ms;
    return true;
}

} // namespace

bool parseDateTime(QStringView s, qint64 *out)
{
    return parse(s, out);
}

bool parseDateTime(QLatin1String s, qint64 *out)
{
    return parse(s, out);
}

// Returns the length written, which callers must use: the arithmetic path puts no terminator
// behind the text. `buf` needs 40 bytes, the size given to snprintf().
int writeDateTime(char *buf, qint64 v)
{
    qint64 days = v / 86400000;
    qint64 ms = v % 86400000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives day 0 and ms
    // -1, corrected to day -1 and 86399999, the last millisecond of 1969-12-31.
    if (ms < 0) {
        ms += 86400000;
        --days;
    }
    const int msec = int(ms % 1000);
    const int s = int(ms / 1000);
    int y, mo, d;
    // Years 1 to 9999 by arithmetic (the inverse of civilDays()); a file writes one date-time a row.
    constexpr qint64 first = -719162, last = 2932896; // 0001-01-01 and 9999-12-31
    if (days < first || days > last) {
        QDate::fromJulianDay(days + EpochJulianDay).getDate(&y, &mo, &d);
        return msec ? std::snprintf(
                   buf, 40, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, s / 3600, s / 60 % 60, s % 60, msec)
                    : std::snprintf(buf, 40, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, s / 3600, s / 60 % 60, s % 60);
    }
    // The range check above keeps z at 306 or more, so plain division rounds down. Day 0 gives z
    // 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month 1 and, with the
    // carry for January, year 1970.
    const int z = int(days) + 719468;
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    mo = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (mo <= 2);
    auto two = [](char *p, int n) {
        p[0] = char('0' + n / 10);
        p[1] = char('0' + n % 10);
    };
    two(buf, y / 100);
    two(buf + 2, y % 100);
    buf[4] = '-';
    two(buf + 5, mo);
    buf[7] = '-';
    two(buf + 8, d);
    buf[10] = ' ';
    two(buf + 11, s / 3600);
    buf[13] = ':';
    two(buf + 14, s / 60 % 60);
    buf[16] = ':';
    two(buf + 17, s % 60);
    if (!msec)
        return 19;
    buf[19] = '.';
    buf[20] = char('0' + msec / 100);
    two(buf + 21, msec % 100);
    return 23;
}

void appendDateTime(QByteArray &out, qint64 v)
{
    char buf[40];
    out.append(buf, writeDateTime(buf, v));
}

QString formatDateTime(qint64 v)
{
    QByteArray b;
    appendDateTime(b, v);
    return QString::fromLatin1(b);
}

// Plain decimal digits with an optional minus, at most `maxDigits` of them; what the file and a retrieval mostly
// hold, read without QLocale (whose constructor and general parse cost more than the rest of an import's row).
bool plainWhole(QStringView t, int maxDigits, qint64 *out)
{
    // `neg` is 0 or 1, both the sign flag and the index of the first digit. Callers allow at most
    // 18 digits, so the sum below cannot overflow.
    const qsizetype neg = !t.isEmpty() && t[0] == u'-';
    const qsizetype n = t.size() - neg;
    if (n < 1 || n > maxDigits)
        return false;
    qint64 v = 0;
    for (qsizetype i = neg; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *out = neg ? -v : v;
    return true;
}

// The C locale without its thousands separators: "1,234" is no number the export writes.
const QLocale &plainLocale()
{
    static const QLocale locale = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return locale;
}

// Digits with an optional minus, of any length.
bool isDigitsOnly(QStringView t)
{
    const qsizetype neg = !t.isEmpty() && t[0] == u'-';
    if (t.size() - neg < 1)
        return false;
    for (qsizetype i = neg; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

// `*ok` alone tells whether the text was accepted: a refused one may still return a non-zero
// value.
double parseNumber(QStringView text, bool *ok)
{
    const QStringView t = text.trimmed();
    qint64 whole = 0;
    // Up to 15 digits a double holds exactly; "-0" stays the negative zero QLocale reads.
    if (plainWhole(t, 15, &whole)) {
        *ok = true;
        return whole == 0 && t[0] == u'-' ? -0.0 : double(whole);
    }
    // Longer whole numbers only while a double holds them exactly: a counter past that would come back changed.
    if (plainWhole(t, 18, &whole)) {
        // 9007199254740992 (2^53) is accepted, 9007199254740993 is not.
        constexpr qint64 exact = qint64(1) << 53;
        *ok = whole >= -exact && whole <= exact;
        return double(whole);
    }
    // Only 19 digits or more get this far, and they are refused before QLocale could round them to
    // a nearby double.
    if (isDigitsOnly(t)) {
        *ok = false;
        return 0;
    }
    bool good = false;
    // An empty text fails because `good` stays false; isfinite() turns away "inf" and "nan", which
    // QLocale can read.
    const double d = t.isEmpty() ? 0 : plainLocale().toDouble(t, &good);
    *ok = good && std::isfinite(d);
    return d;
}

qint64 parseLong(QStringView text, bool *ok)
{
    const QStringView t = text.trimmed();
    qint64 whole = 0;
    // Any 18 digits fit 64 bits; longer or otherwise spelled numbers go to QLocale, which reports
    // overflow through `good`.
    if (plainWhole(t, 18, &whole)) {
        *ok = true;
        return whole;
    }
    bool good = false;
    const qint64 v = t.isEmpty() ? 0 : plainLocale().toLongLong(t, &good);
    *ok = good;
    return v;
}

// Digits with an optional minus, no leading zero and no "-0", within 64 bits: the counter form writeInteger()
// writes.
bool canonicalWhole(QStringView t, qint64 *out)
{
    const qsizetype neg = !t.isEmpty() && t[0] == u'-';
    const qsizetype n = t.size() - neg;
    // Refuses "", "-", "007" and "-0" but takes "0". The length is tested first, so t[neg] exists
    // when it is read.
    if (n < 1 || n > 19 || (t[neg] == u'0' && (n > 1 || neg)))
        return false;
    // Unsigned because 19 digits may pass the range of qint64 but not that of quint64; the limit
    // below decides.
    quint64 v = 0;
    for (qsizetype i = neg; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const quint64 next = v * 10 + (c - u'0');
        if (next / 10 != v)
            return false;
        v = next;
    }
    // The negative side reaches one further: 9223372036854775808 passes only with a minus.
    // Negating in unsigned arithmetic gives that lowest value without signed overflow.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + quint64(neg);
    if (v > limit)
        return false;
    *out = neg ? qint64(0 - v) : qint64(v);
    return true;
}

bool readDateTime(QStringView field, qint64 *out)
{
    // The two lengths writeDateTime() gives for years 1 to 9999, without and with milliseconds.
    if (field.size() != 19 && field.size() != 23)
        return false;
    qint64 v = 0;
    if (!parse(field, &v))
        return false;
    // parse() is lenient for what databases hand back ("T", no seconds, ".9999"); the file form is not.
    char buf[40];
    const int n = writeDateTime(buf, v);
    // "2024-01-02 03:04:05.000" parses but is refused here, because zero milliseconds are written
    // as nothing.
    if (QLatin1StringView(buf, n) != field)
        return false;
    *out = v;
    return true;
}

bool readLong(QStringView field, qint64 *out)
{
    return canonicalWhole(field, out);
}

bool readNumber(QStringView field, double *out)
{
    qint64 whole = 0;
    // Sixteen characters leave room for a minus and 15 digits. Sixteen digits without a sign fail
    // the last test and go on to the comparison with formatNumber().
    if (field.size() <= 16 && canonicalWhole(field, &whole) && std::llabs(whole) < 1000000000000000LL) {
        *out = double(whole);
        return true;
    }
    // Keeps blanks, a capital E, "inf" and "nan" from reaching QLocale.
    for (const QChar c : field)
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e'))
            return false;
    bool ok = false;
    const double d = field.isEmpty() ? 0 : plainLocale().toDouble(field, &ok);
    // Whatever reaches a value the export would write otherwise ("+5", "1.0", "9.007199254740993e15") is
    // another spelling, or another number than the file says.
    if (!ok || !std::isfinite(d) || formatNumber(d) != field)
        return false;
    *out = d;
    return true;
}

QString formatNumber(double v)
{
    // 5.0 is written "5" and negative zero "0"; fractions and magnitudes from 1e15 up get the
    // shortest text that reads back as the same double. NaN fails the first test and infinity the
    // second, so neither reaches the integer cast.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString escape(const QString &text)
{
    // No text can be mistaken for this mark, since a backslash in a text is doubled: the text \N
    // is written \\N.
    if (text.isNull())
        return QStringLiteral("\\N");
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r')
            break;
    }
    // Nothing to escape, so the shared QString goes back without a new buffer.
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size() + 8);
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool unescape(QStringView field, QString *out, bool *isNull)
{
    *isNull = false;
    // Null only as the whole field; inside a longer one \N is an unknown escape and fails.
    if (field == u"\\N") {
        *isNull = true;
        *out = QString();
        return true;
    }
    if (!field.contains(u'\\')) {
        *out = field.toString();
        // An empty field is the empty text, so it must not come out as a null QString.
        if (out->isNull())
            *out = QLatin1String("");
        return true;
    }
    QString r;
    r.reserve(field.size());
    // Escapes are taken pair by pair in one pass, so \\t reads as a backslash and the letter t,
    // where replacing one escape after another could make a tab of it.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != u'\\') {
            r += c;
            continue;
        }
        // A backslash that ends the field has nothing to escape. On this and an unknown escape
        // `*out` keeps its value, as the result is built in `r`.
        if (++i >= field.size())
            return false;
        switch (field[i].unicode()) {
        case u'\\':
            r += u'\\';
            break;
        case u't':
            r += u'\t';
            break;
        case u'n':
            r += u'\n';
            break;
        case u'r':
            r += u'\r';
            break;
        default:
            return false;
        }
    }
    *out = r;
    return true;
}

} // namespace rt::dw::ValueText
