#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps every warning Qt logs while it lives (and passes each on), so that a test can ask
// that a road logged none of a kind.
class WarningRecorder {
public:
    WarningRecorder() {
        kept().clear();
        previous() = qInstallMessageHandler(&WarningRecorder::keep);
    }
    ~WarningRecorder() { qInstallMessageHandler(previous()); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    // The warnings that contain `text`.
    static QStringList containing(const QString& text) { return kept().filter(text); }

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg || type == QtCriticalMsg) kept().append(message);
        if (previous()) previous()(type, context, message);
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler value = nullptr;
        return value;
    }
    static QStringList& kept() {
        static QStringList value;
        return value;
    }
};
