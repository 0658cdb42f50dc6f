#pragma once
#include <QPointer>
#include <QWidget>

#include "services/QWDatePickerAppearance.h"

class DatePicker;
class QGraphicsOpacityEffect;
class QLabel;
#include <QPushButton>

// A pop-up panel for choosing a date: a mask dims the window, the panel shows a coloured
// header, the date wheel and the cancel and commit buttons, and reports the choice through
// the appearance's result block. The panel's size is the one its creator gives it.
class QWDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit QWDatePicker(QWidget* parent = nullptr);
    ~QWDatePicker() override;

    // The settings to change before showing.
    QWDatePickerAppearance& appearance() { return appearance_; }

    // Applies the settings and pops the panel up over the key window.
    void show();
    // Takes the mask and the panel off the window at once; the panel goes back to the view
    // that held it before it was shown.
    void hidden();

    DatePicker* datePicker() const { return datePicker_; }
    QLabel* headerView() const { return headerView_; }
    QPushButton* cancelBtn() const { return cancelBtn_; }
    QPushButton* commitBtn() const { return commitBtn_; }
    QPushButton* maskView() const { return maskView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commonInit();
    void reloadAppearance();
    void layoutSubviews();
    void popAnimation(int durationMs);
    void footViewButtonClick(QPushButton* button);

    QWDatePickerAppearance appearance_;
    QPointer<QPushButton> maskView_;
    QGraphicsOpacityEffect* maskOpacity_ = nullptr;
    DatePicker* datePicker_ = nullptr;
    QLabel* headerView_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* commitBtn_ = nullptr;
    QWidget* horizonLine_ = nullptr;
    QWidget* verticalLine_ = nullptr;
    // The creator's view the panel goes back to when it is taken off the window.
    QPointer<QWidget> owner_;
};
