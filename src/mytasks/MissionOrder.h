#pragma once
#include <QPointer>
#include <QWidget>

#include "cases/OrderModel.h"
#include "platform/Label.h"

class QLabel;

// One case as a row of the "我的任务" lists (the screen's width x 112): task name with the
// draft mark "存", price, the publisher's logo and name, the state in its colour with the
// state image, and the remaining time or the submission or handling time, under a grey gap.
// Every fill sets every view anew, so a reused row keeps nothing of the case before.
class MissionOrder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 112;
    // The state's column and the publisher's logo, on the row and atop the case's detail.
    static constexpr int kStateWidth = 70;
    static constexpr int kLogoSize = 20;

    explicit MissionOrder(const QRect& frame, QWidget* parent = nullptr);

    const OrderModel& model() const { return model_; }
    void setModel(const OrderModel& model);

    // The price of a case with a unit, as rich text: "¥12.50/份" (or the commission text
    // and the unit while in progress), the amount large and orange, the unit small and grey.
    QString priceString(qint64 code) const;
    // The remaining time of the case's deadline, or nothing.
    QString countInfo() const;
    // "提交时间\n…" (any code but 0) or "处理时间\n…" (0), as rich text spaced by 8 points.
    QString timeInfo(qint64 code) const;

    QLabel* titleLabel();
    QLabel* stateLabel();
    Label* priceLabel();
    QLabel* teamLabel();
    Label* timelabel();
    QLabel* countdownLabel();
    QLabel* teamImage();
    QLabel* stateImage();
    QWidget* gapView();
    QLabel* saveMark();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUI();
    void fillPrice(qint64 code);
    void fillState(qint64 code);
    void layoutRow();

    OrderModel model_;
    QLabel* titleLabel_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    Label* priceLabel_ = nullptr;
    QLabel* teamLabel_ = nullptr;
    Label* timelabel_ = nullptr;
    QLabel* countdownLabel_ = nullptr;
    QLabel* teamImage_ = nullptr;
    QLabel* stateImage_ = nullptr;
    QWidget* gapView_ = nullptr;
    QLabel* saveMark_ = nullptr;
    QSize stateImageSize_{61, 20};
};
