/*
 * Turns a case's node code into what a view shows: the state text, a lowercase hex colour, the
 * time line, and for codes 2 and 5 the remaining-time text and the state image. ofOrder fills an
 * OrderState from the switch. Codes 2 and 5 then pass through applyImageRule, which may overwrite
 * the text, colour and image the switch set. Any code the switch does not list leaves `known`
 * false.
 */
#include "mytasks/OrderState.h"

#include "cases/OrderModel.h"
#include "services/Look.h"

namespace {
// The state colours are carried in small letters.
QString lowerCase(const char* hex) {
    // Only ASCII hex text is expected here, so a Latin-1 read loses nothing.
    return QString::fromLatin1(hex).toLower();
}

// Codes 2 (in progress) and 5 (needs changes): the image follows the deadline, the pause
// and the promotion range, first match wins.
void applyImageRule(OrderState& state, const OrderModel& order, bool inProgress) {
    // The time line is hidden in every branch, and countInfoShown is set in each branch below.
    state.stateImageShown = true;
    state.timeLineShown = false;
    // Expired wins over a pause. With code 2, "已过期" and isStop "1", the text becomes "已过期" in grey
    // with image "buketijiao", and the remaining time is hidden. With code 5 the text stays "需修改"
    // and the image is "task-cansubmit".
    if (state.countInfo == QStringLiteral("已过期")) {
        if (inProgress) {
            state.stateText = QStringLiteral("已过期");
            state.stateColor = QStringLiteral("#989898");
            state.stateImage = QStringLiteral("buketijiao");
        } else {
            state.stateImage = QStringLiteral("task-cansubmit");
        }
        state.countInfoShown = false;
    } else if (order.isStop == QStringLiteral("1")) {
        state.stateImage = QStringLiteral("task-cant");
        state.countInfoShown = false;
    } else if (order.inside == QStringLiteral("0")) {
        state.stateImage = QStringLiteral("task-cant");
        state.wideStateImage = true;
        state.countInfoShown = inProgress;
    } else {
        state.stateImage = QStringLiteral("task-cansubmit");
        state.countInfoShown = inProgress;
    }
}
}  // namespace

OrderState OrderState::ofOrder(const OrderModel& order, const QDateTime& now) {
    OrderState state;
    state.known = true;
    switch (order.nodeCode()) {
        case -3:
            state.stateText = QStringLiteral("审核失败");
            state.stateColor = lowerCase(look::kWarningRed);
            break;
        case -2:
            state.stateText = QStringLiteral("活动终止");
            state.stateColor = lowerCase(look::kWarningRed);
            break;
        case 0:
            state.stateText = QStringLiteral("已完成");
            state.stateColor = lowerCase(look::kBrandOrange);
            state.timeLineShown = true;
            // Only codes 0, 3 and 4 show a time line: the completion time here, the submit time
            // below.
            state.timeLine = QStringLiteral("处理时间\n") + order.completeTime;
            break;
        case 2:
            state.stateText = QStringLiteral("进行中");
            state.stateColor = QStringLiteral("#ff7423");
            state.countInfo = order.countInfo(now);
            applyImageRule(state, order, true);
            break;
        case 3:
        case 4:
            state.stateText = QStringLiteral("审核中");
            state.stateColor = lowerCase(look::kBrandOrange);
            state.timeLineShown = true;
            state.timeLine = QStringLiteral("提交时间\n") + order.subTime;
            break;
        case 5:
            state.stateText = QStringLiteral("需修改");
            state.stateColor = QStringLiteral("#ffa000");
            state.countInfo = order.countInfo(now);
            applyImageRule(state, order, false);
            break;
        // Codes not listed, such as -1 and 1, come back with only `known` false and every other
        // field at its default.
        default:
            state.known = false;
            break;
    }
    return state;
}
