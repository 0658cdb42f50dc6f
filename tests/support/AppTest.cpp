/*
 * Sets up and tears down the fixture every app test shares. Each test gets a temporary home folder
 * and a fake back end whose addresses reach the app through environment variables. Windows made
 * for the test are deleted at the end. NotificationRecorder gathers posts of chosen names so they
 * can be counted later. flushRequests sends one extra request and waits for its answer, so
 * requests sent before it have been handled. TearDown undoes SetUp roughly in reverse: windows,
 * then singletons and kits, pending events, the back end and last the home folder.
 */
#include "support/AppTest.h"

#include "app/ScreenRegistry.h"
#include "kits/AnalyticsKit.h"
#include "kits/ShareKit.h"
#include "platform/Application.h"
#include "platform/Home.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "platform/Window.h"
#include "services/VTNetworkingTool.h"

NotificationRecorder::NotificationRecorder(const QStringList& names) {
    for (const QString& name : names)
        NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const Notification& n) { posts.append(n); });
}

int NotificationRecorder::count(const QString& name) const {
    return of(name).size();
}

// Keeps the posts of one name in their order of arrival; count is just the size of this list.
QList<Notification> NotificationRecorder::of(const QString& name) const {
    QList<Notification> list;
    for (const Notification& n : posts)
        if (n.name == name) list.append(n);
    return list;
}

void AppTest::SetUp() {
    home_ = std::make_unique<QTemporaryDir>();
    Home::setPath(home_->path());
    Screen::setSize(QSize(375, 667));
    // Shared screens open the subsystems' screens by class name, as the program does.
    ScreenRegistry::registerScreens();
    backend = std::make_unique<FakeBackend>();
    const QByteArray base = backend->baseUrl().toUtf8();
    qputenv("VANTIRO_API_BASE_URL", base + "API/");
    qputenv("VANTIRO_IMAGE_BASE_URL", base + "images/");
    qputenv("VANTIRO_WEB_BASE_URL", base);
    qputenv("VANTIRO_MAP_BASE_URL", base + "map/");
    qputenv("VANTIRO_STORAGE_ENDPOINT", base + "storage/");
    qputenv("VANTIRO_STORAGE_KEY_ID", "test-key-id");
    qputenv("VANTIRO_STORAGE_SECRET", "test-secret");
}

void AppTest::TearDown() {
    // Windows are held by QPointer, so one already destroyed reads as null, and deleting null does
    // nothing.
    for (auto& w : windows_) delete w.data();
    windows_.clear();
    Singletons::resetAll();
    AnalyticsKit::resetForTesting();
    ShareKit::resetForTesting();
    // Pending events are run here, while the back end still exists.
    ui::processEvents();
    backend.reset();
    // The home path is cleared before the temporary folder is removed.
    Home::setPath(QString());
    home_.reset();
}

Window* AppTest::makeWindow(const QSize& size) {
    Screen::setSize(size);
    auto* window = new Window();
    windows_.append(window);
    window->makeKeyAndVisible();
    return window;
}

// The Flush answer is an envelope with code 0, sent delayMs late. Both the success and the failure
// callback end the wait, so the result only tells whether some answer came within waitUntil's
// limit.
bool fixtures::flushRequests(FakeBackend& backend, int delayMs) {
    backend::Response answer = backend::Response::envelope(0);
    answer.delayMs = delayMs;
    backend.reply("Flush", answer);
    bool done = false;
    VTNetworkingTool::sharedInstance()->post(
        "Flush", {}, false, [&](const QJsonObject&) { done = true; }, [&] { done = true; });
    return ui::waitUntil([&] { return done; });
}
