/*
 * Configures the money-list screen for commissions, with a notice text, and narrows its request to
 * a time window. prepareWindow stores the window computed from Clock::now(), and extraParameters
 * sends it as "startTime" and "endTime".
 */
#include "wallet/BillViewController.h"

#include "platform/Clock.h"
#include "wallet/MoneyCell.h"

BillViewController::BillViewController(QObject* parent)
    : MoneyListViewController({"赚佣详单",
                               "User/getMyCommList",
                               {"日期", "佣金来源", "业务", "佣金"},
                               MoneyCell::Bill,
                               "只显示近3个月的工单"},
                              parent) {}

QPair<QString, QString> BillViewController::estimatedDate(const QDateTime& now) {
    const QDate today = now.date();
    int year = today.year();
    int month = today.month();
    // Months 4 to 12 step back three within the year, while months 1 to 3 wrap to 10 to 12 of the
    // previous year. The day is clamped to the target month's length, so day 31 of month 5 becomes
    // day 28 or 29 of month 2.
    if (month > 3) {
        month -= 3;
    } else {
        month += 9;
        year -= 1;
    }
    const int days = QDate(year, month, 1).daysInMonth();
    const int day = std::min(today.day(), days);
    const QString former = QString("%1-%2-%3 00:00:00")
                               .arg(year)
                               .arg(month, 2, 10, QChar('0'))
                               .arg(day, 2, 10, QChar('0'));
    return {former, now.toString("yyyy-MM-dd HH:mm:ss")};
}

void BillViewController::prepareWindow() {
    const auto [former, current] = estimatedDate(Clock::now());
    formerDate_ = former;
    currentDate_ = current;
}

QJsonObject BillViewController::extraParameters() const {
    return {{"startTime", formerDate_}, {"endTime", currentDate_}};
}
