#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ViewController.h"

// The phone-sized top-level window. Its root screen fills it; overlays (alerts, toasts,
// pop-ups) are child widgets laid over the root and take every touch while shown. What the
// root's screens lay over the window (addSubview: pop-up panels, sheets, covers) is theirs:
// it goes with them when the root is replaced.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    ViewController* rootViewController() const { return root_; }
    // Replaces the root whole: the old root and every screen on it are destroyed, and with
    // them every view laid over the window by addSubview that is still on it.
    void setRootViewController(ViewController* controller);
    void makeKeyAndVisible();
    // Lays `view` over everything else in the window, for the screens of the root on show:
    // it goes with them when the root is replaced, unless kept over every root.
    void addSubview(QWidget* view);
    // Keeps `view`, laid over the window by addSubview, when the root is replaced: an overlay
    // of the app itself rather than of its screens.
    void keepOverEveryRoot(QWidget* view);
    // Runs `work` on a later turn of the event loop once the window has drawn its first
    // frame (on the next turn when it already has), while `context` lives: for start-up
    // work that the first screen does not show.
    void afterFirstFrame(QObject* context, std::function<void()> work);

signals:
    void rootChanged(ViewController* root);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void runAfterFirstFrame();

    QPointer<ViewController> root_;
    // The views addSubview laid over the window for the screens of the root.
    QList<QPointer<QWidget>> laidOver_;
    bool drewFirstFrame_ = false;
    QList<std::function<void()>> afterFirstFrame_;
};
