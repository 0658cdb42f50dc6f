/*
 * Keeps a stack of child controllers whose views share its view, shows only the top one below a
 * NavigationBar and sends each the appearance calls a push or pop causes. Push, pop, pop-to and
 * setViewControllers change stack_ and then call stackDidChange, which lays out the top screen,
 * updates the enclosing tab bar and emits stackChanged; removed controllers are hidden and deleted
 * later. A per-controller flag in hidesBar_ decides whether the tab bar is hidden while that
 * controller is on top. The view is built lazily, and layoutTop moves any child view not yet
 * inside it.
 */
#include "platform/NavigationController.h"

#include "platform/Animations.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent) {
    // The root is owned by this controller and never hides the bottom bar.
    if (root) {
        root->setParent(this);
        stack_.append(root);
        hidesBar_[root] = false;
    }
}

void NavigationController::loadView() {
    auto* v = new QWidget();
    v->setObjectName("NavigationControllerView");
    setView(v);
    bar_ = new NavigationBar(v);
    bar_->onBack = [this] { popViewController(true); };
    // Controllers added before the view existed get their views moved into it here.
    for (auto& c : stack_)
        if (c) c->view()->setParent(v);
    stackDidChange();
}

void NavigationController::prepareView() {
    for (auto& c : stack_)
        if (c) c->prepareView();
}

NavigationBar* NavigationController::navigationBar() {
    // Loads the view if needed, since the bar is only created in loadView.
    view();
    return bar_;
}

QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> list;
    // stack_ holds QPointers, so controllers deleted elsewhere are skipped here and in
    // topViewController.
    for (auto& c : stack_)
        if (c) list.append(c);
    return list;
}

ViewController* NavigationController::topViewController() const {
    for (int i = stack_.size() - 1; i >= 0; --i)
        if (stack_[i]) return stack_[i];
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

QList<ViewController*> NavigationController::visibleChildren() const {
    ViewController* top = topViewController();
    return top ? QList<ViewController*>{top} : QList<ViewController*>{};
}

bool NavigationController::hidesBottomBarForTop() const {
    ViewController* top = topViewController();
    return top && hidesBar_.value(top, false);
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    // Null and already stacked controllers are ignored.
    if (!controller || stack_.contains(controller)) return;
    // Hiding is inherited: with a stack [A, B] where only B hides the bottom bar, pushing C, which
    // does not, still records C as hiding it.
    bool hides = controller->hidesBottomBarWhenPushed();
    for (auto& c : stack_)
        if (c && c->hidesBottomBarWhenPushed()) hides = true;
    if (!stack_.isEmpty() && hidesBottomBarForTop()) hides = true;
    ViewController* previous = topViewController();
    controller->setParent(this);
    hidesBar_[controller] = hides;
    // Appearance calls go out only while the stack is on screen, in this order: previous begins to
    // leave, the new one begins to appear, the stack changes and animates, then both end.
    const bool shown = isViewLoaded() && view()->isVisible();
    if (previous && shown) previous->beginAppearance(false, animated);
    stack_.append(controller);
    if (isViewLoaded()) controller->view()->setParent(view());
    if (shown) controller->beginAppearance(true, animated);
    stackDidChange();
    if (animated && isViewLoaded() && Animations::enabled()) {
        QWidget* v = controller->view();
        const QPoint end = v->pos();
        // The new view starts one container width to the right and slides to its laid-out place in
        // 250 ms.
        v->move(end + QPoint(view()->width(), 0));
        Animations::animate(v, "pos", end, 250);
    }
    if (previous && shown) previous->endAppearance(false, animated);
    if (shown) controller->endAppearance(true, animated);
}

bool NavigationController::popViewController(bool animated) {
    // The root stays: a stack of one or none is never popped.
    if (stack_.size() < 2) return false;
    ViewController* top = topViewController();
    // Taken before removeLast, while it is still second from the end.
    ViewController* below = stack_.size() >= 2 ? stack_[stack_.size() - 2].data() : nullptr;
    const bool shown = isViewLoaded() && view()->isVisible();
    if (shown && top) top->beginAppearance(false, animated);
    if (shown && below) below->beginAppearance(true, animated);
    stack_.removeLast();
    stackDidChange();
    if (shown && top) top->endAppearance(false, animated);
    if (shown && below) below->endAppearance(true, animated);
    // Deleted only after the appearance calls, which still use it.
    removeControllers({top});
    return true;
}

void NavigationController::popToRootViewController(bool animated) {
    if (!stack_.isEmpty()) popToViewController(stack_.first(), animated);
}

void NavigationController::popToViewController(ViewController* controller, bool animated) {
    const int index = stack_.indexOf(controller);
    // An unknown controller, or one already on top, changes nothing.
    if (index < 0 || index == stack_.size() - 1) return;
    ViewController* top = topViewController();
    const bool shown = isViewLoaded() && view()->isVisible();
    if (shown && top) top->beginAppearance(false, animated);
    if (shown) controller->beginAppearance(true, animated);
    // Every controller above the target is removed, but only the old top gets appearance calls.
    QList<ViewController*> removed;
    while (stack_.size() > index + 1) removed.append(stack_.takeLast());
    stackDidChange();
    if (shown && top) top->endAppearance(false, animated);
    if (shown) controller->endAppearance(true, animated);
    removeControllers(removed);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers) {
    QList<ViewController*> removed;
    // Only controllers missing from the new list are removed; a kept one keeps its recorded
    // hidesBar_ flag, and a new one takes its own hidesBottomBarWhenPushed.
    for (auto& c : stack_)
        if (c && !controllers.contains(c)) removed.append(c);
    stack_.clear();
    for (ViewController* c : controllers) {
        c->setParent(this);
        stack_.append(c);
        hidesBar_.insert(c, hidesBar_.value(c, c->hidesBottomBarWhenPushed()));
        if (isViewLoaded()) c->view()->setParent(view());
    }
    stackDidChange();
    removeControllers(removed);
}

void NavigationController::removeControllers(const QList<ViewController*>& removed) {
    for (ViewController* c : removed) {
        if (!c) continue;
        hidesBar_.remove(c);
        // Hidden at once, since deleteLater leaves the view alive until control returns to the
        // event loop.
        if (c->isViewLoaded()) c->view()->hide();
        c->deleteLater();
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) layoutTop();
}

void NavigationController::stackDidChange() {
    if (isViewLoaded()) layoutTop();
    // The tab bar rechecks hidesBottomBarForTop after every stack change.
    if (TabBarController* tabs = tabBarController()) tabs->updateTabBarVisibility();
    emit stackChanged();
}

void NavigationController::viewDidLayoutSubviews() {
    layoutTop();
}

void NavigationController::layoutTop() {
    QWidget* v = view();
    ViewController* top = topViewController();
    bar_->setVisible(!barHidden_);
    bar_->setGeometry(0, 0, v->width(), NavigationBar::kHeight);
    bar_->setTitle(top ? top->title() : QString());
    // The back button shows whenever more than one controller is stacked.
    bar_->setBackVisible(stack_.size() > 1);
    const NavigationItem* item = top ? NavigationItem::find(top) : nullptr;
    bar_->setItem(top, item ? *item : NavigationItem());
    // Without the bar, content fills the view; with it, content starts 64 px down.
    const QRect content =
        barHidden_ ? v->rect() : v->rect().adjusted(0, NavigationBar::kHeight, 0, 0);
    for (auto& c : stack_) {
        if (!c) continue;
        QWidget* child = c->view();
        if (child->parentWidget() != v) child->setParent(v);
        child->setGeometry(content);
        // Every stacked view gets the same frame, but only the top one is shown.
        child->setVisible(c == top);
    }
    if (top) top->view()->raise();
    bar_->raise();
    if (top) {
        // Drops the top's existing connections to the bar before connecting, so one title change
        // reaches the bar once.
        disconnect(top, &ViewController::titleChanged, bar_, nullptr);
        connect(top, &ViewController::titleChanged, bar_, &NavigationBar::setTitle,
                Qt::UniqueConnection);
    }
}
