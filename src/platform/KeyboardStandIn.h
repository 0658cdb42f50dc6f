#pragma once
#include <QWidget>

// What the phone shows while its system keyboard is up: a panel of keys in the band at the
// bottom of the window that the keyboard takes. The text itself comes from the computer's
// keyboard; the panel only shows where the phone's keyboard would lie. It takes the touches
// that land on it and does nothing with them, and it never takes the focus from the input.
class KeyboardStandIn : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardStandIn(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
