#pragma once
#include <QDateTime>

// Date arithmetic in the Chinese lunisolar calendar (ICU's "chinese" calendar in the
// device's time zone), as the date wheels that count whole years back from today need it.
namespace ChineseCalendar {
// `date` moved by whole Chinese years: the same lunar month and day `years` years later
// (earlier when negative), the day pinned to the month's end and a leap month that the
// other year lacks falling on its ordinary month. An invalid date, or one ICU cannot
// move, gives an invalid date.
QDateTime dateByAddingYears(const QDateTime& date, int years);
}  // namespace ChineseCalendar
