/*
 * Carries a screen's life cycle. view() builds the root view on first use through loadView,
 * falling back to a bare widget, and runs viewDidLoad once, either then or on the first call after
 * prepareView. Resizes of that view reach viewDidLayoutSubviews through an event filter.
 * Presentation links two screens through presented_ and presenting_; dismissal unlinks them, runs
 * the disappearance callbacks and deletes the presented screen later. Container lookups walk the
 * QObject parent chain, and pushOrDelete relies on isOnNavigationStack to refuse pushes from
 * screens that have left their stack.
 */
#include "platform/ViewController.h"

#include <QEvent>
#include <algorithm>

#include "platform/Animations.h"
#include "platform/NavigationController.h"
#include "platform/NavigationStack.h"
#include "platform/TabBarController.h"

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() {
    if (presented_) delete presented_.data();
    // setView gives the view no QObject parent, so it is deleted here; if its widget parent
    // already destroyed it, the QPointer is null and the delete does nothing.
    delete view_.data();
}

QWidget* ViewController::view() {
    if (view_.isNull()) {
        loadView();
        // An override of loadView that sets no view still leaves a usable one, so callers never
        // get null.
        if (view_.isNull()) setView(new QWidget());
        viewDidLoad();
    } else if (viewDidLoadPending_) {
        viewDidLoadPending_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::prepareView() {
    if (!view_.isNull()) return;
    loadView();
    if (view_.isNull()) setView(new QWidget());
    viewDidLoadPending_ = true;
}

void ViewController::loadView() {
    setView(new QWidget());
}

void ViewController::setView(QWidget* view) {
    if (view_ == view) return;
    view_ = view;
    if (view) {
        view->setAttribute(Qt::WA_StyledBackground, true);
        view->installEventFilter(this);
    }
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only the current view counts: an earlier view that still carries the filter fails the
    // watched == view_ test.
    if (watched == view_ && event->type() == QEvent::Resize) viewDidLayoutSubviews();
    return QObject::eventFilter(watched, event);
}

void ViewController::setTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    emit titleChanged(title);
}

NavigationController* ViewController::navigationController() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* nav = qobject_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

bool isOnNavigationStack(const ViewController* screen) {
    const NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) return false;
    const QObject* held = screen;
    while (held && held->parent() != navigation) held = held->parent();
    const QList<ViewController*> stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), held) == stack.end()) return false;
    // A dismissed stack (a closed wizard) keeps its screens until the event loop deletes it.
    for (const QObject* p = navigation; p; p = p->parent()) {
        const auto* shown = qobject_cast<const ViewController*>(p);
        const ViewController* presenter = shown ? shown->presentingViewController() : nullptr;
        // dismissViewController clears presented_ before the deferred delete, so a presenter no
        // longer pointing back marks a dismissed presentation.
        if (presenter && presenter->presentedViewController() != shown) return false;
    }
    return true;
}

bool ViewController::pushOrDelete(ViewController* next, int options) {
    NavigationController* navigation = navigationController();
    if (!navigation || !isOnNavigationStack(this) ||
        ((options & OnlyFromTop) && navigation->topViewController() != this)) {
        // `next` was never handed over, so it is deleted here rather than left to leak.
        delete next;
        return false;
    }
    if (options & HidingTabBar) setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(next, true);
    return true;
}

TabBarController* ViewController::tabBarController() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* tabs = qobject_cast<TabBarController*>(p)) return tabs;
    return nullptr;
}

ViewController* ViewController::parentViewController() const {
    return qobject_cast<ViewController*>(parent());
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           const std::function<void()>& completion) {
    // One presentation at a time: a second call while one is shown does nothing and leaves
    // `controller` unparented.
    if (!controller || presented_) return;
    QWidget* host = view()->window();
    controller->setParent(this);
    presented_ = controller;
    controller->presenting_ = this;
    // The view is built before the appearance callbacks so viewWillAppear can use it; it is shown
    // between the will and did calls.
    QWidget* v = controller->view();
    v->setParent(host);
    v->setGeometry(host->rect());
    controller->beginAppearance(true, animated);
    v->show();
    v->raise();
    controller->endAppearance(true, animated);
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    if (!presented_ && presenting_) {
        // A presented screen asking to dismiss itself hands the request to its presenter.
        presenting_->dismissViewController(animated, std::move(completion));
        return;
    }
    ViewController* controller = presented_;
    if (!controller) return;
    // Cleared first, so presentedViewController is already null during the callbacks and the
    // completion.
    presented_ = nullptr;
    controller->beginAppearance(false, animated);
    // view() would build the view or run a pending viewDidLoad, so an unloaded view is not asked
    // for just to be hidden.
    if (controller->isViewLoaded()) controller->view()->hide();
    controller->endAppearance(false, animated);
    // Deferred so the callbacks and any caller still running on this controller finish first.
    controller->deleteLater();
    if (completion) completion();
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // The parent hears before its visible children, both for will and, below, for did.
    for (ViewController* child : visibleChildren()) child->beginAppearance(appearing, animated);
}

void ViewController::endAppearance(bool appearing, bool animated) {
    if (appearing)
        viewDidAppear(animated);
    else
        viewDidDisappear(animated);
    for (ViewController* child : visibleChildren()) child->endAppearance(appearing, animated);
}
