#pragma once

#include <QDate>
#include <QLatin1String>
#include <QString>
#include <QStringView>

namespace rt::dw {

// Text forms of stored values: the tab-separated files and the display of a date-time or a number.
//
// The file form of one value (import reads exactly what export writes):
//   - a null value of any type is "\N";
//   - a text is written as it is, except  \ -> "\\",  tab -> "\t",  line feed -> "\n",  carriage return -> "\r";
//     no other backslash sequence is valid;
//   - a counter (long) in decimal digits, "-" before a negative one, no leading zero;
//   - a number: a whole one below 10^15 as a counter is written, any other in the shortest form that reads back
//     to the same double (QString::number's 'g' form: "1e+15", "0.125", "9223372036854776000");
//   - a date-time as "yyyy-MM-dd HH:mm:ss", followed by ".zzz" when it has milliseconds.
// Fields are separated by one tab and rows end with a line feed; the file is GBK text. The read*() functions take
// exactly these forms, so that what a file holds is what a back-up of it writes again.
namespace ValueText {

constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01

inline qint64 dayMillis(const QDate &d, int msOfDay)
{
    return (d.toJulianDay() - EpochJulianDay) * 86400000 + msOfDay;
}

// "yyyy-MM-dd", then optionally " HH:mm[:ss[.f…]]" ('T' or blanks between); false when it is none of these.
bool parseDateTime(QStringView text, qint64 *out);
bool parseDateTime(QLatin1String text, qint64 *out);
QString formatDateTime(qint64 v);
void appendDateTime(QByteArray &out, qint64 v);
int writeDateTime(char *buf, qint64 v); // buf holds 40 bytes; returns the length written

// The file form alone, as format*() and writeDateTime() write it; false for any other spelling.
bool readDateTime(QStringView field, qint64 *out);
bool readNumber(QStringView field, double *out);
bool readLong(QStringView field, qint64 *out);

double parseNumber(QStringView text, bool *ok); // blanks around are allowed
qint64 parseLong(QStringView text, bool *ok);
QString formatNumber(double v);

QString escape(const QString &text);
// false on a backslash sequence that escape() never writes
bool unescape(QStringView field, QString *out, bool *isNull);

} // namespace ValueText

} // namespace rt::dw
