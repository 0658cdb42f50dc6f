/*
 * Keeps a list of child controllers and shows only the selected one's view above a fixed-height
 * bar. The bar is hidden when the selected navigation stack asks for it. Children are parented to
 * this controller and tracked by QPointer, so a child deleted elsewhere leaves a null entry that
 * the getters and the layout skip. A change of selection runs appearance callbacks around the
 * relayout and then emits selectionChanged.
 */
#include "platform/TabBarController.h"

#include "platform/NavigationController.h"

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

void TabBarController::loadView() {
    auto* v = new QWidget();
    v->setObjectName("TabBarControllerView");
    setView(v);
    tabBar_ = new QWidget(v);
    tabBar_->setObjectName("TabBar");
    tabBar_->setAttribute(Qt::WA_StyledBackground, true);
    tabBar_->setStyleSheet("#TabBar { background-color: #f7f7f7; border-top: 1px solid #d0d0d0; }");
    layoutChildren();
}

QWidget* TabBarController::tabBar() {
    // view() is called for its effect of loading the view, which is what makes tabBar_.
    view();
    return tabBar_;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    // Old children missing from the new list are deleted later; children kept over are simply
    // reparented again below.
    for (auto& c : controllers_)
        if (c && !controllers.contains(c)) c->deleteLater();
    controllers_.clear();
    for (ViewController* c : controllers) {
        c->setParent(this);
        controllers_.append(c);
    }
    // The selection resets to the first child, or to -1 when the list is empty, with no appearance
    // callbacks and no signal.
    selectedIndex_ = controllers_.isEmpty() ? -1 : 0;
    if (isViewLoaded()) layoutChildren();
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> list;
    for (auto& c : controllers_)
        if (c) list.append(c);
    return list;
}

ViewController* TabBarController::selectedViewController() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= controllers_.size()) return nullptr;
    return controllers_[selectedIndex_];
}

QList<ViewController*> TabBarController::visibleChildren() const {
    ViewController* selected = selectedViewController();
    return selected ? QList<ViewController*>{selected} : QList<ViewController*>{};
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= controllers_.size() || index == selectedIndex_) return;
    ViewController* previous = selectedViewController();
    ViewController* next = controllers_[index];
    // Appearance callbacks run only while the view is on screen: both begin, the selection
    // switches and is laid out, then both end.
    const bool shown = isViewLoaded() && view()->isVisible();
    if (shown && previous) previous->beginAppearance(false, false);
    if (shown && next) next->beginAppearance(true, false);
    selectedIndex_ = index;
    if (isViewLoaded()) layoutChildren();
    if (shown && previous) previous->endAppearance(false, false);
    if (shown && next) next->endAppearance(true, false);
    emit selectionChanged(index);
}

bool TabBarController::isTabBarHidden() const {
    auto* nav = qobject_cast<NavigationController*>(selectedViewController());
    return nav && nav->hidesBottomBarForTop();
}

void TabBarController::updateTabBarVisibility() {
    if (isViewLoaded()) layoutChildren();
}

void TabBarController::viewDidLayoutSubviews() {
    layoutChildren();
}

void TabBarController::layoutChildren() {
    QWidget* v = view();
    const bool barHidden = isTabBarHidden();
    // With a view 600 high, the content is 551 high and the bar sits at y 551, 49 high; while the
    // bar is hidden, the content covers all 600.
    const QRect content = barHidden ? v->rect() : v->rect().adjusted(0, 0, 0, -kTabBarHeight);
    for (int i = 0; i < controllers_.size(); ++i) {
        ViewController* c = controllers_[i];
        if (!c) continue;
        // Views that were never loaded stay unloaded unless selected; each loaded view is parented
        // here and hidden unless it is selected.
        if (i != selectedIndex_ && !c->isViewLoaded()) continue;
        QWidget* child = c->view();
        if (child->parentWidget() != v) child->setParent(v);
        child->setGeometry(content);
        child->setVisible(i == selectedIndex_);
    }
    tabBar_->setGeometry(0, v->height() - kTabBarHeight, v->width(), kTabBarHeight);
    tabBar_->setVisible(!barHidden);
    // Raised so that the bar stays above child views parented after it.
    tabBar_->raise();
}
