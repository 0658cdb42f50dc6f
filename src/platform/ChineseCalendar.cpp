/*
 * Moves a date by whole Chinese years through an ICU calendar built in the date's own time zone.
 * Every failure along the way becomes an invalid date.
 */
#include "platform/ChineseCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QTimeZone>
#include <memory>

namespace ChineseCalendar {
QDateTime dateByAddingYears(const QDateTime& date, int years) {
    if (!date.isValid()) return QDateTime();
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray zoneId = date.timeZone().id();
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.toStdString())));
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        zone.release(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || !calendar) return QDateTime();
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    calendar->add(UCAL_EXTENDED_YEAR, years, status);
    const UDate moved = calendar->getTime(status);
    // An ICU call does nothing once status holds a failure, so this one check covers setTime, add
    // and getTime.
    if (U_FAILURE(status)) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(moved), date.timeZone());
}
}  // namespace ChineseCalendar
