#include "platform/Window.h"

#include "platform/Application.h"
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
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("#Window { background-color: white; }");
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
    emit rootChanged(controller);
}

void Window::makeKeyAndVisible() {
    Application::shared().setKeyWindow(this);
    show();
}

void Window::addSubview(QWidget* view) {
    if (!view) return;
    view->setParent(this);
    view->show();
    view->raise();
}

void Window::resizeEvent(QResizeEvent*) {
    if (root_ && root_->isViewLoaded()) root_->view()->setGeometry(rect());
}
