/*
 * Turns a date into a Sunday-first weekday number and its English name.
 */
#include "runtime/text/datetext.h"

namespace rt::date {

int dayNumber(const QDate &date)
{
    if (!date.isValid())
        return 0;
    // Sunday gives 7 % 7 + 1 = 1, Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday 1 ... Sunday 7
}

QString dayName(const QDate &date)
{
    static const char *const names[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    const int n = dayNumber(date);
    return n ? QString::fromLatin1(names[n - 1]) : QString();
}

} // namespace rt::date
