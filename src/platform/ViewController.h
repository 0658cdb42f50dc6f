#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class NavigationController;
class TabBarController;

// A screen: owns a root view made lazily (loadView, then viewDidLoad) and is told by its
// container when it appears and disappears. Containers own their children as QObject
// children, so a popped or replaced screen is destroyed with its view and observers.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !view_.isNull() && !viewDidLoadPending_; }
    // Makes the view ahead of its first use, while the app waits for something else:
    // loadView runs now, viewDidLoad once the view is first asked for.
    virtual void prepareView();

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Lays out the root view when the container gives it a new size.
    virtual void viewDidLayoutSubviews() {}

    QString title() const { return title_; }
    void setTitle(const QString& title);

    NavigationController* navigationController() const;
    // How pushOrDelete pushes: OnlyFromTop pushes only while this screen is the top of its
    // stack (so a second tap while the first push slides in pushes nothing); HidingTabBar
    // sets hidesBottomBarWhenPushed on this screen just before the push.
    enum PushOption { OnlyFromTop = 1, HidingTabBar = 2 };
    // Pushes `next` (animated) onto this screen's navigation stack and answers true; when
    // this screen has none, is no longer on it (or, with OnlyFromTop, is not its top), deletes
    // `next` and answers false.
    bool pushOrDelete(ViewController* next, int options = 0);
    TabBarController* tabBarController() const;
    ViewController* parentViewController() const;

    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // Covers the window with `controller`'s view; this screen keeps it until it is dismissed.
    void presentViewController(ViewController* controller, bool animated,
                               const std::function<void()>& completion = {});
    // Dismisses the screen this one presented, or this one when it was presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    // Appearance forwarding used by containers.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);

signals:
    void titleChanged(const QString& title);

protected:
    void setView(QWidget* view);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Containers forward appearance to the children that show.
    virtual QList<ViewController*> visibleChildren() const { return {}; }

private:
    QPointer<QWidget> view_;
    bool viewDidLoadPending_ = false;
    QString title_;
    bool hidesBottomBarWhenPushed_ = false;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
};
