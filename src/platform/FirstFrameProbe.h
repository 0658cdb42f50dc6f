#pragma once
#include <QByteArray>
#include <QObject>
#include <utility>

// Watches the application for the first frame a window shows. Once that frame is on the
// screen (painted and flushed as the window is first exposed), it writes one line to standard
// output, "first-frame <peak resident kB>", and quits the application. Benchmarks start the program
// with VANTIRO_FIRST_FRAME_PROBE=1 to time a real start up to what the user first sees.
// With a class name instead of "1" (VANTIRO_FIRST_FRAME_PROBE=HomeOrderCell), the frame
// reported is the first one that draws a widget of that class: the first row of a list, say.
class FirstFrameProbe : public QObject {
public:
    // Installs a probe on the running application when the variable asks for one.
    static void installIfAsked();
    static constexpr const char* kVariable = "VANTIRO_FIRST_FRAME_PROBE";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameProbe(QByteArray widgetClass) : widgetClass_(std::move(widgetClass)) {}
    void report();
    // The class whose first drawing is awaited; empty for the window's first frame.
    QByteArray widgetClass_;
    bool seen_ = false;
};
