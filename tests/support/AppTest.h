#pragma once
#include <gtest/gtest.h>

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/NotificationCenter.h"
#include "support/FakeBackend.h"
#include "support/Ui.h"

class Window;

// Records the posts of named notifications.
class NotificationRecorder : public QObject {
public:
    explicit NotificationRecorder(const QStringList& names);
    QList<Notification> posts;
    int count(const QString& name) const;
    QList<Notification> of(const QString& name) const;
};

namespace fixtures {
// Sends one more API request and waits for its answer (sent `delayMs` late), so that
// requests sent before it have reached the back end, and those answered sooner have been
// handled.
bool flushRequests(FakeBackend& backend, int delayMs = 0);
}  // namespace fixtures

// The fixture of every test: a fresh home folder, fresh singletons, a fake back end that
// the settings point at, and windows of a chosen size.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown window of the given size (the main screen takes that size too).
    Window* makeWindow(const QSize& size = QSize(375, 667));
    QString homePath() const { return home_->path(); }

    std::unique_ptr<FakeBackend> backend;

private:
    std::unique_ptr<QTemporaryDir> home_;
    QList<QPointer<Window>> windows_;
};
