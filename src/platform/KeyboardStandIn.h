#pragma once
#include <QWidget>

// What the phone shows while its system keyboard is up: a panel of keys in the band at the
// bottom of the window that the keyboard takes. The text itself comes from the computer's
// keyboard; the panel only shows where the phone's keyboard would lie. It takes the touches
// that land on it and does nothing with them, and it never takes the focus from the input.
// Number, phone and code fields get the number pad in place of the letters, fields of
// formatted numbers (amounts) the board's page of digits and punctuation.
class KeyboardStandIn : public QWidget {
    Q_OBJECT
public:
    enum class Layout { Letters, NumberPad, NumbersAndPunctuation };

    explicit KeyboardStandIn(QWidget* parent = nullptr);

    void setLayout(Layout layout);
    Layout layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Layout layout_ = Layout::Letters;
};
