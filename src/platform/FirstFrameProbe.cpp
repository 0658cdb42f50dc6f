#include "platform/FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>
#include <cstdio>

namespace {
// The process's peak resident set in kB (VmHWM), or -1 where the system does not tell it.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
}  // namespace

void FirstFrameProbe::installIfAsked() {
    if (!qEnvironmentVariableIsSet(kVariable) || !QCoreApplication::instance()) return;
    const QByteArray asked = qgetenv(kVariable);
    auto* probe = new FirstFrameProbe(asked == "1" ? QByteArray() : asked);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && !widgetClass_.isEmpty() && event->type() == QEvent::Paint &&
        watched->inherits(widgetClass_.constData())) {
        seen_ = true;
        // The widget is drawn into the frame that is flushed once this paint has ended; the
        // report runs after that.
        QMetaObject::invokeMethod(this, &FirstFrameProbe::report, Qt::QueuedConnection);
    }
    if (!seen_ && widgetClass_.isEmpty() && event->type() == QEvent::Expose) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->isExposed()) {
            seen_ = true;
            // The window paints and flushes its first frame while it handles this event;
            // the report runs after that.
            QMetaObject::invokeMethod(this, &FirstFrameProbe::report, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstFrameProbe::report() {
    std::printf("first-frame %ld\n", peakResidentKb());
    std::fflush(stdout);
    QCoreApplication::quit();
}
