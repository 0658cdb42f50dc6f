#pragma once
#include <QPushButton>

// The image-and-text button of the "上一步" factory: its image sits at the left edge,
// 11 by 20 and vertically centred, and its title starts 15 points from the left.
class LastStepButton : public QPushButton {
    Q_OBJECT
public:
    explicit LastStepButton(QWidget* parent = nullptr);

    QRect imageRectForContentRect(const QRect& contentRect) const;
    QRect titleRectForContentRect(const QRect& contentRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
