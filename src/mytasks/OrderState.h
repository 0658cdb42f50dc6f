#pragma once
#include <QDateTime>
#include <QString>

class OrderModel;

// How a case shows its state, decided by its node code: the state text and its colour, the
// time line, the remaining-time text and the state image. Views that show a case apply it.
struct OrderState {
    // False for node codes without a state (for example -1 and 1): a view then leaves its
    // state text, image, time line and remaining-time text as they were.
    bool known = false;
    QString stateText;
    QString stateColor;  // hex text
    bool timeLineShown = false;
    QString timeLine;   // "处理时间\n…" or "提交时间\n…"
    QString countInfo;  // the remaining-time text, computed for codes 2 and 5
    bool countInfoShown = false;
    bool stateImageShown = false;
    QString stateImage;           // "task-cansubmit", "task-cant" or "buketijiao"
    bool wideStateImage = false;  // the task lies outside the promotion range

    static OrderState ofOrder(const OrderModel& order, const QDateTime& now);
};
