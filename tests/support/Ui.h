#pragma once
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class Window;

// Driving screens as a user would, and reading what they show.
namespace ui {
// Pumps the event loop until `condition` holds or `timeoutMs` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// The same, with the deletions posted in the meantime run (`deletions`) or left waiting. While
// nothing happens the thread sleeps until the next event, looking at `condition` again every
// few milliseconds (it may change on another thread without an event here): a waiting test
// leaves the processor to the others.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, bool deletions);
// Pumps the event loop until the request tool has no request in flight.
bool waitForRequestsToFinish(int timeoutMs = 5000);
// Pumps the event loop for events already queued (no waiting for timers).
void processEvents();

// Every visible widget of type T under `root` whose text (button, label, line edit) is `text`.
template <class T = QWidget>
QList<T*> findAllByText(QWidget* root, const QString& text);
QWidget* findByText(QWidget* root, const QString& text);
template <class T = QWidget>
T* findByName(QWidget* root, const QString& objectName) {
    return root ? root->findChild<T*>(objectName) : nullptr;
}
QString textOf(const QWidget* widget);
// Whether the widget and all its ancestors are shown.
bool isShown(const QWidget* widget);
// Whether a tap at the widget's centre reaches it: it is shown and nothing lies over that
// point (the busy overlay of a request in flight, a sheet).
bool isTappable(QWidget* widget);
// The one line a label draws of its text: the whole text when it fits, else the text cut to
// the label's width with "…" at its end, when that is what the label's drawing shows; a null
// text when it draws something else (a text cut through at its edge).
QString drawnLine(QLabel* label);

// A click at the centre of the widget (or at `pos` in its coordinates).
void tap(QWidget* widget);
void tapAt(QWidget* widget, const QPoint& pos);
// A click at the widget's centre given to its window, which hands it to whatever view lies
// on top there: a covered view or one that lets touches through does not get it.
void tapOnWindow(QWidget* widget);

// A click on the window at `pos` in its coordinates, delivered as the window system would:
// to whatever view takes touches there.
void tapInWindow(QWidget* window, const QPoint& pos);
// Focuses the widget and types the text key by key.
void type(QWidget* widget, const QString& text);
// Presses at `from` (in the widget's coordinates), moves in `steps` steps to `to` and
// lets go there: a finger dragging over the screen.
void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps = 8);

// The texts of the toasts shown since the test began, oldest first (see support/Toasts.h).
QStringList toasts();
// Where the widget lies in the coordinates of its window.
QRect frameInWindow(const QWidget* widget);
}  // namespace ui

template <class T>
QList<T*> ui::findAllByText(QWidget* root, const QString& text) {
    QList<T*> found;
    if (!root) return found;
    for (T* w : root->findChildren<T*>()) {
        auto* widget = qobject_cast<QWidget*>(w);
        if (widget && isShown(widget) && textOf(widget) == text) found.append(w);
    }
    return found;
}
