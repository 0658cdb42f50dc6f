#pragma once
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class ScrollView;

// A finger put down on a control inside a scroll view's content (a button, a text field, a
// view that takes taps) and moved further than a tap allows moves the scroll view, as on the
// phone: the control's press is taken back (it is released far outside itself, so it does
// not fire), and a text field, which a tap focuses when the finger lifts, is not focused.
// Installed once, on the application, by the first scroll view.
class ContentTouches : public QObject {
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ContentTouches(QObject* parent) : QObject(parent) {}
    bool pressed(QWidget* widget, const QMouseEvent* mouse);
    bool moved(const QMouseEvent* mouse);
    bool released(const QMouseEvent* mouse);
    void send(QWidget* receiver, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
              Qt::MouseButtons buttons);
    void reset();

    QPointer<QWidget> target_;
    QPointer<ScrollView> scrollView_;
    QPoint pressGlobal_;
    const QEvent* press_ = nullptr;  // the press being handed along its receivers
    bool deferred_ = false;          // a text field's press, held until the finger lifts
    bool scrolling_ = false;
    bool sending_ = false;
};
