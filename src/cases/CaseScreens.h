#pragma once
#include <QString>
#include <functional>

#include "cases/Case.h"
#include "cases/OrderModel.h"

// What the screens that show or work on a case take from the screens that open them. The
// task detail, the review detail and the work-order form live in folders that their openers
// don't include: an opener makes the screen by class name through ClassRegistry and hands the
// case over through these.

// The task detail ("OrderDetailViewController").
class TaskDetailScreen {
public:
    using CallBack = std::function<void()>;
    virtual ~TaskDetailScreen();
    // The task shown, as a copy of its own that the screen changes as the worker grabs it.
    virtual void setCase(const Case& value) = 0;
    // Run after a successful give-up.
    virtual void setGiveUpCallBack(CallBack block) = 0;
};

// The work-order form of a case ("OrderTableViewController").
class WorkOrderScreen {
public:
    virtual ~WorkOrderScreen();
    virtual void setCase(const Case& value) = 0;
    virtual void setAuditStandard(const QString& value) = 0;
    // Re-doing a case sent back for changes (a first submission when false).
    virtual void setIsDealAgain(bool value) = 0;
};

// The review detail of a case that is no longer in progress ("MissionDetailViewController").
class ReviewDetailScreen {
public:
    virtual ~ReviewDetailScreen();
    // The case shown; set before the view loads, which loads its answers.
    virtual void setOrderModel(const OrderModel& value) = 0;
};
