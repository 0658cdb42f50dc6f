#pragma once
#include <functional>

#include "shell/URLViewController.h"

// A pushed link, presented over the current screen with a close button on its bar.
class PushLinkViewController : public URLViewController {
    Q_OBJECT
public:
    explicit PushLinkViewController(QObject* parent = nullptr);

    std::function<void()> closeCallBack() const { return closeCallBack_; }
    // Runs when the user closes the screen, before it is dismissed.
    void setCloseCallBack(std::function<void()> callBack) { closeCallBack_ = std::move(callBack); }

    void viewDidLoad() override;
    // Shows another page: deletes the cookies, blanks the bar title and loads `text`.
    void reloadWithUrl(const QString& text);

private:
    std::function<void()> closeCallBack_;
};
