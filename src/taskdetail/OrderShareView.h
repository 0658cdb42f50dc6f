#pragma once
#include <QWidget>
#include <functional>

class QPushButton;

// The share sheet of a task: over a dimmed screen a white panel "分享到" with four
// channels (WeChat Moments, WeChat friend, QQ friend, copy link) and "取消". A channel tap
// calls the callback with its index (0 to 3); every tap hides the sheet.
class OrderShareView : public QWidget {
    Q_OBJECT
public:
    explicit OrderShareView(const QRect& frame, QWidget* parent = nullptr);

    void setShareCallBack(std::function<void(qint64)> block) { shareCallBack_ = std::move(block); }
    void showInView(QWidget* view);
    void hid();

    QWidget* contentView() const { return contentView_; }
    QWidget* bgView() const { return bgView_; }
    QList<QPushButton*> channelButtons() const { return buttons_; }

private:
    void build();
    void buttonClick(QPushButton* button);

    QWidget* bgView_ = nullptr;
    QWidget* contentView_ = nullptr;
    QList<QPushButton*> buttons_;
    std::function<void(qint64)> shareCallBack_;
};
