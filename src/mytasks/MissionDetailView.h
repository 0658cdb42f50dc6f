#pragma once
#include <QWidget>

#include "cases/OrderModel.h"
#include "platform/Label.h"

class QLabel;
class QPushButton;

// The header of a case's review detail: task name, price, publisher with logo, the state
// with the reviewer's reason or the estimated review date, the case number and one time
// line, then the "任务详情" section title. Under review it carries "撤回", whose action
// the screen wires. The header is as high as its content; it is filled once.
class MissionDetailView : public QWidget {
    Q_OBJECT
public:
    explicit MissionDetailView(QWidget* parent = nullptr);

    const OrderModel& model() const { return model_; }
    // Fills the header for the case and sets its height.
    void setModel(const OrderModel& model);

    // "¥12.50/张": the amount large and orange, the unit small and grey (rich text).
    QString priceString(qint64 code) const;
    // The remaining time of the case's deadline, or nothing.
    QString countInfo() const;
    // "预计2016年11月4日之前完成审核": 15 days after the submission day; empty when the
    // submission time is not a "yyyy/MM/dd HH:mm:ss" text.
    QString estimatedDate() const;

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* stateLabel() const { return stateLabel_; }
    QLabel* priceLabel() const { return priceLabel_; }
    QLabel* teamLabel() const { return teamLabel_; }
    QLabel* timelabel() const { return timelabel_; }
    QLabel* countdownLabel() const { return countdownLabel_; }
    QLabel* teamImage() const { return teamImage_; }
    QLabel* stateImage() const { return stateImage_; }
    QWidget* gapViewOne() const { return gapViewOne_; }
    QWidget* gapViewTwo() const { return gapViewTwo_; }
    QWidget* gapViewThree() const { return gapViewThree_; }
    QLabel* estimateLabel() const { return estimateLabel_; }
    QLabel* numberNameLabel() const { return numberNameLabel_; }
    QLabel* numberLabel() const { return numberLabel_; }
    QLabel* timeNameLabel() const { return timeNameLabel_; }
    QLabel* reasonLabel() const { return reasonLabel_; }
    QWidget* lineView() const { return lineView_; }
    // Made on first use; shown only while the case is under review.
    QPushButton* cancelBtn();

private:
    // Where the second bar follows.
    enum class BarTwoAfter { Reason, Logo, Estimate };

    void setUI();
    void fillState(qint64 code);
    void showReason(const QString& caption, int width);
    void layoutHeader();

    OrderModel model_;
    QLabel* titleLabel_;
    QLabel* stateLabel_;
    Label* priceLabel_;
    QLabel* teamLabel_;
    QLabel* timelabel_;
    QLabel* countdownLabel_;
    QLabel* teamImage_;
    QLabel* stateImage_;
    QWidget* gapViewOne_;
    QWidget* gapViewTwo_;
    QWidget* gapViewThree_;
    QLabel* estimateLabel_;
    QLabel* numberNameLabel_;
    QLabel* numberLabel_;
    QLabel* timeNameLabel_;
    QLabel* reasonLabel_;
    QLabel* sectionLabel_;
    QWidget* lineView_;
    QPushButton* cancelBtn_ = nullptr;

    // What the state rules change in the layout.
    int estimateWidth_ = 0;  // 0: as wide as its text
    int estimateGap_ = 12;
    BarTwoAfter barTwoAfter_ = BarTwoAfter::Reason;
    QSize stateImageSize_{61, 20};
    int stateImageOutset_ = 0;
};
