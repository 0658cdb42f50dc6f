#pragma once
#include <QStringList>
#include <QWidget>

// The step indicator of the registration screens: one column per step with a circle and a
// title, and an arrow between two columns. Steps up to the current one, and the arrows
// leaving them, are drawn in orange. The titles show only when there is one per step.
class StepView : public QWidget {
    Q_OBJECT
public:
    StepView(const QRect& frame, qint64 stepCount, qint64 currentIndex, const QStringList& titles,
             QWidget* parent = nullptr);

    qint64 stepCount() const { return stepCount_; }
    qint64 currentStepIndex() const { return currentStepIndex_; }
    QStringList titleArray() const { return titleArray_; }

    // Sets the three values and builds the indicator anew.
    void setStepCount(qint64 stepCount, qint64 currentIndex, const QStringList& titles);

private:
    void creatSubView();

    qint64 stepCount_;
    qint64 currentStepIndex_;
    QStringList titleArray_;
    QWidget* content_ = nullptr;
};
