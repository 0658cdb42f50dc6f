#pragma once
#include <QAbstractButton>
#include <QColor>

// The on/off switch (51 x 31): a tap flips it and emits toggled(); the track takes the
// on-tint colour while on.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 51;
    static constexpr int kHeight = 31;

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    QColor onTintColor() const { return onTint_; }
    void setOnTintColor(const QColor& colour);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onTint_{76, 217, 100};
};
