/*
 * Converts text to numbers and back with C-locale rules, independent of the user's settings.
 * Integers are parsed once as 64-bit and then narrowed by a range check; doubles pass a character
 * filter before parsing. Failure gives an empty optional.
 */
#include "runtime/text/number.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace rt::num {

namespace {

// Blanks around a number are allowed, as the scripts' conversions allow them; anything else is not a number.
std::optional<qint64> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts digits of other scripts, hence the ASCII limit; a sign counts
        // only in first place.
        if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

template<typename T> std::optional<T> fitting(const std::optional<qint64> &v)
{
    // Checked before the cast: 32768 gives nothing as qint16, not -32768.
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
        return std::nullopt;
    return T(*v);
}

} // namespace

std::optional<qint16> toInteger(const QString &text)
{
    return fitting<qint16>(wholeNumber(text));
}

std::optional<qint32> toLong(const QString &text)
{
    return fitting<qint32>(wholeNumber(text));
}

std::optional<double> toDouble(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t) {
        // Keeps out "inf" and "nan", which the parser would accept.
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumber(const QString &text)
{
    return toDouble(text).has_value();
}

QString toText(double value)
{
    // -0.0 also equals 0.0, so it prints without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString toText(qint64 value)
{
    return QString::number(value);
}

} // namespace rt::num
