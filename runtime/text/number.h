#pragma once

#include <QString>
#include <optional>

// Number <-> text the way the system's scripts convert: a text that is not a number gives nothing.
namespace rt::num {

std::optional<qint16> toInteger(const QString &text); // refused when out of 16-bit range, never wrapped
std::optional<qint32> toLong(const QString &text);
std::optional<double> toDouble(const QString &text);
bool isNumber(const QString &text);
QString toText(double value); // shortest text that reads back as the same double
QString toText(qint64 value);

} // namespace rt::num
