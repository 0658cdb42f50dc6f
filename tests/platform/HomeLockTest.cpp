#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <cerrno>
#include <latch>
#include <memory>
#include <vector>

#include "app/AppIdentity.h"
#include "platform/HomeLock.h"
#include "platform/StartRefusal.h"
#include "support/AppTest.h"

class HomeLockTest : public AppTest {
protected:
    QString lockPath() const { return homePath() + '/' + HomeLock::kFileName; }
};

// A start on a home that another start holds is refused, and the person reads why in a
// window of the app, in its language and by its name and picture, naming the home; its button
// closes it. The home is free again once the holder ends.
TEST_F(HomeLockTest, AHeldHomeIsRefusedInAWindowNamingIt) {
    const QString testName = QApplication::applicationDisplayName();
    const QIcon testIcon = QApplication::windowIcon();
    // The name and picture that the program gives itself as it starts.
    AppIdentity::install();
    auto holder = std::make_unique<HomeLock>(homePath());
    ASSERT_TRUE(holder->isHeld());
    const HomeLock second(homePath());
    ASSERT_FALSE(second.isHeld());

    const QPointer<QMessageBox> window = showStartRefusal(second.refusal());
    ASSERT_TRUE(ui::waitUntil([&] { return window && window->isVisible(); }));
    EXPECT_EQ(window->text(),
              QString("Tavik已在运行，正在使用数据目录 %1。请使用已打开的Tavik窗口。")
                  .arg(QDir::toNativeSeparators(homePath())));
    EXPECT_EQ(window->windowTitle(), "Tavik");
    // The app's orange picture, not a stock icon.
    const QImage icon = window->iconPixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(icon.width() / 8, icon.height() / 8), QColor("#FF7403"));
    ASSERT_EQ(window->buttons().size(), 1);
    EXPECT_EQ(window->buttons().first()->text(), "好的");
    ui::tap(window->buttons().first());
    EXPECT_TRUE(ui::waitUntil([&] { return window.isNull(); })) << "closed and gone";

    holder.reset();
    EXPECT_TRUE(HomeLock(homePath()).isHeld());
    QApplication::setApplicationDisplayName(testName);
    QApplication::setWindowIcon(testIcon);
}

// The lock file is made empty and never written: what an earlier run left in it stays as it
// is, and does not keep the home.
TEST_F(HomeLockTest, TheLockWritesNothingAndIgnoresWhatTheFileSays) {
    {
        const HomeLock lock(homePath());
        EXPECT_TRUE(lock.isHeld());
    }
    EXPECT_TRUE(QFile::exists(lockPath())) << "kept for the next start";
    EXPECT_EQ(QFileInfo(lockPath()).size(), 0);

    const QByteArray left = "1\nvantiro\nanother-host\n";
    QFile file(lockPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(left);
    file.close();
    const HomeLock lock(homePath());
    EXPECT_TRUE(lock.isHeld());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), left);
}

// Starts on one home at the same instant: exactly one takes it.
TEST_F(HomeLockTest, StartsAtTheSameInstantTakeTheHomeOnce) {
    constexpr int kStarts = 8;
    std::latch ready(kStarts);
    std::vector<std::unique_ptr<HomeLock>> locks(kStarts);
    std::vector<std::unique_ptr<QThread>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.emplace_back(QThread::create([&, i] {
            ready.arrive_and_wait();
            locks[i] = std::make_unique<HomeLock>(homePath());
        }));
        starts.back()->start();
    }
    for (const auto& start : starts) ASSERT_TRUE(start->wait());
    int held = 0;
    for (const auto& lock : locks) {
        held += lock->isHeld();
        if (!lock->isHeld()) {
            EXPECT_TRUE(lock->refusal().contains("已在运行"));
        }
    }
    EXPECT_EQ(held, 1);
}

// A home that cannot hold even an empty file gives no lock: the start is refused, saying why,
// rather than sharing the home's stores unguarded.
TEST_F(HomeLockTest, AHomeThatTakesNoFileIsRefusedWithTheReason) {
    QFile notAFolder(homePath() + "/file");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const HomeLock lock(notAFolder.fileName());
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(lock.refusal().contains(QDir::toNativeSeparators(notAFolder.fileName())));
    EXPECT_TRUE(lock.refusal().contains(qt_error_string(ENOTDIR))) << lock.refusal().toStdString();
}
