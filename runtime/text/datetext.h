#pragma once

#include <QDate>
#include <QString>

// The date services the scripts use.
namespace rt::date {

int dayNumber(const QDate &date); // 1 = Sunday ... 7 = Saturday; 0 for an invalid date
QString dayName(const QDate &date); // "Sunday" ... "Saturday", as the original runtime names them

} // namespace rt::date
