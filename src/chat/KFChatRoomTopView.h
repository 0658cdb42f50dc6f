#pragma once
#include <QWidget>

class QLabel;

// A 35-point hint bar: a half-transparent black strip with one line of white text.
class KFChatRoomTopView : public QWidget {
    Q_OBJECT
public:
    explicit KFChatRoomTopView(const QRect& frame, QWidget* parent = nullptr);
    QWidget* backView() const { return backView_; }
    QLabel* hintLabel() const { return hintLabel_; }
    void setTitleLabel(const QString& text);

private:
    void setUI();

    QWidget* backView_ = nullptr;
    QLabel* hintLabel_ = nullptr;
};
