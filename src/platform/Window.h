#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/ViewController.h"

// The phone-sized top-level window. Its root screen fills it; overlays (alerts, toasts,
// pop-ups) are child widgets laid over the root and take every touch while shown.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    ViewController* rootViewController() const { return root_; }
    // Replaces the root whole: the old root and every screen on it are destroyed.
    void setRootViewController(ViewController* controller);
    void makeKeyAndVisible();
    // Lays `view` over everything else in the window.
    void addSubview(QWidget* view);

signals:
    void rootChanged(ViewController* root);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ViewController> root_;
};
