#include "platform/Window.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"

namespace {
// Stops every notification of the screens of a replaced root at once; the objects
// themselves go on the next turn of the event loop.
void silence(QObject* object) {
    NotificationCenter::defaultCenter().removeObserver(object);
    for (QObject* child : object->children()) silence(child);
}
}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    setObjectName("Window");
    setFixedSize(Screen::size());
    Application::shared().addWindow(this);
    Keyboard::watchFocus();
}

Window::~Window() {
    Application::shared().removeWindow(this);
    delete root_.data();
}

void Window::setRootViewController(ViewController* controller) {
    if (controller == root_) return;
    ViewController* old = root_;
    // Taken before the new root appears: what its screens lay over the window meanwhile is
    // theirs.
    const QList<QPointer<QWidget>> laidOver = std::exchange(laidOver_, {});
    root_ = controller;
    if (controller) {
        controller->setParent(nullptr);
        QWidget* v = controller->view();
        v->setParent(this);
        v->setGeometry(rect());
        controller->beginAppearance(true, false);
        v->show();
        v->lower();
        controller->endAppearance(true, false);
    }
    if (old) {
        if (old->isViewLoaded()) old->view()->hide();
        silence(old);
        old->deleteLater();
    }
    // What the old screens laid over the window goes with them: hidden at once, so that it
    // takes no touch, and destroyed on the next turn of the event loop (the replacement may
    // have come from one of its own buttons). A view handed back to its screen is left to it.
    for (const QPointer<QWidget>& view : laidOver) {
        if (!view || view->parentWidget() != this) continue;
        view->hide();
        view->deleteLater();
    }
    emit rootChanged(controller);
}

void Window::makeKeyAndVisible() {
    Application::shared().setKeyWindow(this);
    show();
}

bool Window::focusNextPrevChild(bool) {
    // A phone moves no focus from view to view: when the focused input goes away (or Tab is
    // pressed) the focus stays with the window instead of passing to the next input.
    setFocus(Qt::OtherFocusReason);
    return true;
}

void Window::addSubview(QWidget* view) {
    if (!view) return;
    view->setParent(this);
    view->show();
    view->raise();
    laidOver_.removeIf([this, view](const QPointer<QWidget>& laid) {
        return !laid || laid == view || laid->parentWidget() != this;
    });
    laidOver_.append(view);
}

void Window::keepOverEveryRoot(QWidget* view) {
    laidOver_.removeIf([view](const QPointer<QWidget>& laid) { return !laid || laid == view; });
}

void Window::afterFirstFrame(QObject* context, std::function<void()> work) {
    afterFirstFrame_.append(boundTo(context, std::move(work)));
    if (drewFirstFrame_)
        QMetaObject::invokeMethod(this, &Window::runAfterFirstFrame, Qt::QueuedConnection);
}

bool Window::event(QEvent* event) {
    // The window system's surface exists once the window is shown; its first exposure
    // paints and flushes the first frame.
    if (event->type() == QEvent::Show && !drewFirstFrame_ && windowHandle())
        windowHandle()->installEventFilter(this);
    // Activated without a shown focused view (none yet, or one gone since), the window would
    // hand the focus to its first input (bringing up the keyboard); it keeps the focus itself.
    // An input that had the focus before gets it back.
    if (event->type() == QEvent::WindowActivate && (!focusWidget() || !focusWidget()->isVisible()))
        setFocus(Qt::OtherFocusReason);
    return QWidget::event(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed() && !drewFirstFrame_) {
        drewFirstFrame_ = true;
        windowHandle()->removeEventFilter(this);
        // Queued: the frame is drawn while the window handles this event.
        QMetaObject::invokeMethod(this, &Window::runAfterFirstFrame, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Window::runAfterFirstFrame() {
    const QList<std::function<void()>> work = std::exchange(afterFirstFrame_, {});
    for (const auto& run : work) run();
}

// Painted here rather than by a style sheet: a style sheet on the window would be matched
// against every widget of every screen whenever one is made and polished.
void Window::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}

void Window::resizeEvent(QResizeEvent*) {
    if (root_ && root_->isViewLoaded()) root_->view()->setGeometry(rect());
}
