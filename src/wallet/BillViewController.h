#pragma once
#include <QDateTime>

#include "wallet/MoneyListViewController.h"

// The commission bill: the records of a window that reaches three months back from the
// moment the screen opens.
class BillViewController : public MoneyListViewController {
    Q_OBJECT
public:
    explicit BillViewController(QObject* parent = nullptr);

    // The window's start and end ("yyyy-MM-dd HH:mm:ss") for a present moment: the end is
    // the moment, the start midnight of the same day three months back, or of the last day
    // of that month when it is shorter.
    static QPair<QString, QString> estimatedDate(const QDateTime& now);

    QString currentDate() const { return currentDate_; }
    QString formerDate() const { return formerDate_; }

protected:
    void prepareWindow() override;
    QJsonObject extraParameters() const override;

private:
    QString currentDate_;
    QString formerDate_;
};
