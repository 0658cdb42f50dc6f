#pragma once
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A program started as a person starts it on a desktop, in a virtual screen of its own, through
// scripts/start-in-virtual-screen.sh (which waits for its window and ends all it started when
// it ends). The start, and all it started, ends with this object.
class VirtualScreenStart {
public:
    VirtualScreenStart() = default;
    VirtualScreenStart(const VirtualScreenStart&) = delete;
    VirtualScreenStart& operator=(const VirtualScreenStart&) = delete;
    ~VirtualScreenStart() { stop(); }

    // Starts `program` with `environment`; its window may take `waitSeconds` to show.
    void start(const QString& program, QProcessEnvironment environment, int waitSeconds = 60);
    // Whether the window shows, waiting for it (or for the start's end).
    bool windowShown();
    // Whether the start (the program, once its window showed) still runs.
    bool running() const { return starter_.state() != QProcess::NotRunning; }
    // Whether the start ended within `timeoutMs`.
    bool ended(int timeoutMs);
    // The program's status once the start ended (the start's own when it failed).
    int exitCode() const { return starter_.exitCode(); }
    // What the program and the start printed on their error output so far.
    QString said();
    // Once the window shows: the display it shows on and the program's process.
    QString display() const { return display_; }
    qint64 programId() const { return programId_; }
    // The processes of this start still there (the screen, the program and its children).
    QList<qint64> remaining() const;
    // Tells the start to end, and with it all it started.
    void askToStop() { starter_.terminate(); }
    // Ends the start and all it started, waiting for it.
    void stop();

private:
    QProcess starter_;
    QTemporaryDir dir_;
    int waitSeconds_ = 0;
    QString mark_;
    QString said_;
    QString display_;
    qint64 programId_ = 0;
};
