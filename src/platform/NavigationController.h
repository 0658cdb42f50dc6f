#pragma once
#include <QHash>
#include <QList>

#include "platform/ViewController.h"

class NavigationBar;

// A stack of screens; only the top one shows. Popped screens are destroyed.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    void pushViewController(ViewController* controller, bool animated);
    // Pops the top screen (never the root); returns false when there was nothing to pop.
    bool popViewController(bool animated);
    void popToRootViewController(bool animated);
    void popToViewController(ViewController* controller, bool animated);
    void setViewControllers(const QList<ViewController*>& controllers);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* visibleViewController() const;

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    NavigationBar* navigationBar();

    // Whether the tab bar is hidden while the top screen shows (decided when it was pushed).
    bool hidesBottomBarForTop() const;

    // The screens of the stack make their views ahead; the stack's own view, a bar and the
    // screens laid in it, is made when it is first asked for.
    void prepareView() override;

signals:
    void stackChanged();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    QList<ViewController*> visibleChildren() const override;

private:
    void layoutTop();
    void stackDidChange();
    void removeControllers(const QList<ViewController*>& removed);
    QList<QPointer<ViewController>> stack_;
    QHash<ViewController*, bool> hidesBar_;
    NavigationBar* bar_ = nullptr;
    bool barHidden_ = false;
};
