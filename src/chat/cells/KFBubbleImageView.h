#pragma once
#include <QPixmap>

#include "platform/Label.h"

// A picture stretched over the view and cut to the shape of a chat bubble: the bubble
// picture, stretched with its caps, is the mask.
class KFBubbleImageView : public Label {
    Q_OBJECT
public:
    explicit KFBubbleImageView(QWidget* parent = nullptr);
    // The mask's picture and its caps (the one row and column after them stretch).
    void setBubble(const QPixmap& bubble, int leftCapWidth, int topCapHeight);
    QPixmap bubble() const { return bubble_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap bubble_;
    int leftCap_ = 0;
    int topCap_ = 0;
};
