/*
 * Starts a program through a bash script in a virtual screen, marks every process of the start
 * with a fresh UUID in an environment variable, and finds those processes again through /proc.
 * start must come first. windowShown then waits for the script's ready file in the temporary
 * directory and reads the display and program id from it. stop terminates the script, kills it if
 * needed, and waits.
 */
#include "support/VirtualScreenStart.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include "support/Ui.h"

namespace {
// Every process of a start carries this variable, with a value of its own per start.
constexpr const char* kMarkVariable = "VANTIRO_START_MARK";
}  // namespace

void VirtualScreenStart::start(const QString& program, QProcessEnvironment environment,
                               int waitSeconds) {
    waitSeconds_ = waitSeconds;
    // A new UUID for each start keeps remaining() from counting processes of other starts.
    mark_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    environment.insert(kMarkVariable, mark_);
    starter_.setProcessEnvironment(environment);
    starter_.start("bash", {VANTIRO_VIRTUAL_SCREEN, "--wait", QString::number(waitSeconds),
                            "--ready", dir_.filePath("ready"), program});
}

bool VirtualScreenStart::windowShown() {
    QFile ready(dir_.filePath("ready"));
    // The start itself gives up on the window after its wait, and then ends within seconds.
    ui::waitUntil([&] { return ready.exists() || !running(); }, (waitSeconds_ + 30) * 1000);
    if (!ready.open(QIODevice::ReadOnly)) return false;
    // Expects exactly two fields, such as ":99 12345", which give display ":99" and program id
    // 12345.
    const QStringList fields = QString::fromLatin1(ready.readAll()).trimmed().split(' ');
    if (fields.size() != 2) return false;
    display_ = fields[0];
    programId_ = fields[1].toLongLong();
    return true;
}

bool VirtualScreenStart::ended(int timeoutMs) {
    return ui::waitUntil([&] { return !running(); }, timeoutMs);
}

QString VirtualScreenStart::said() {
    // Error output is kept as it is drained, so each call returns everything printed so far.
    said_ += QString::fromLocal8Bit(starter_.readAllStandardError());
    return said_;
}

QList<qint64> VirtualScreenStart::remaining() const {
    QList<qint64> found;
    if (mark_.isEmpty()) return found;
    const QByteArray entry = QByteArray(kMarkVariable) + '=' + mark_.toLatin1();
    const QStringList processes = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool number = false;
        const qint64 id = process.toLongLong(&number);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(process));
        // Entries that are not numbers, and environments that cannot be opened, are skipped.
        if (!number || !environ.open(QIODevice::ReadOnly)) continue;
        // The environ file holds NUL-separated NAME=value entries, and only an exact whole-entry
        // match counts.
        if (environ.readAll().split('\0').contains(entry)) found << id;
    }
    return found;
}

void VirtualScreenStart::stop() {
    if (!running()) return;
    // The start ends all it started before it ends itself.
    askToStop();
    // Kills the script only after 30 s without an end, then waits up to 30 s more for the kill to
    // take effect.
    if (!starter_.waitForFinished(30000)) starter_.kill();
    starter_.waitForFinished(30000);
}
