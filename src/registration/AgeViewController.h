#pragma once
#include <QLabel>
#include <QPointer>

#include "platform/DatePicker.h"
#include "registration/WizardStepViewController.h"

// The birth date of the individual worker and the team creator, chosen on a date wheel
// that ends today and starts 120 Chinese years back, first showing ten Chinese years back.
// The date is sent as "yyyy-MM-dd" and leads to the head picture.
class AgeViewController : public WizardStepViewController {
    Q_OBJECT
public:
    explicit AgeViewController(QObject* parent = nullptr) : WizardStepViewController(parent) {}

    double progressFraction() const override { return 3.0 / 5.0; }
    void setUI() override;
    ViewController* makeNextStep() override;

    QLabel* dateLabel() const { return dateLabel_; }
    DatePicker* datePicker() const { return datePicker_; }

    // The wheel's limits and first date, counted in Chinese years from `now`.
    struct Range {
        QDateTime minimum;
        QDateTime initial;
        QDateTime maximum;
    };
    static Range wheelRange(const QDateTime& now);

    void dateChanged();
    void hiddenDatePicker();
    void showDatePicker();
    void nextStep();

private:
    QPointer<QLabel> dateLabel_;
    QPointer<DatePicker> datePicker_;
};
