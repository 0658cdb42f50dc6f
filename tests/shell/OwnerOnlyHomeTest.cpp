/*
 * Checks that after a signed-in launch and a file download, the app's home holds its preferences
 * file and its cache folder, and that no entry in it grants group or other users any permission.
 * Before launch, the test plants a preferences file and folders that everyone can read. To pass,
 * the app must tighten what an earlier run left behind, not only create new entries owner-only.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "platform/Home.h"
#include "services/FileDownloadTool.h"
#include "shell/AppDelegateFixture.h"
#include "shell/VTTabbarController.h"

using backend::Response;

namespace {
// These are all the group and other bits. An entry passes only when masking its permissions with
// this gives zero.
constexpr QFileDevice::Permissions kGroupOrOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every file and folder under `root` that someone besides its owner may read, write or enter.
QStringList openToOthers(const QString& root) {
    QStringList open;
    // Hidden and system entries are included so dot-files are checked too. NoDotAndDotDot keeps
    // the walk from climbing to the parent or listing root itself.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.permissions() & kGroupOrOthers) open.append(entry.filePath());
    }
    return open;
}
}  // namespace

// The app's home as another local user would find it after a run.
class OwnerOnlyHomeTest : public AppDelegateTest {};

TEST_F(OwnerOnlyHomeTest, WhatTheAppWritesIsForItsUserAlone) {
    // An earlier run left its home open to everyone.
    const QString preferences = homePath() + "/Library/Preferences";
    QDir().mkpath(preferences);
    QFile old(preferences + "/defaults.ini");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[General]\nuserAccount=13800138000\n");
    old.close();
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Group and other read on the file, with execute added on each folder below, leave the home
    // readable and enterable by anyone before launch.
    ASSERT_TRUE(QFile::setPermissions(old.fileName(), everyone));
    for (const QString& folder : {homePath(), homePath() + "/Library", preferences})
        ASSERT_TRUE(QFile::setPermissions(folder, everyone | QFileDevice::ExeOwner |
                                                      QFileDevice::ExeGroup |
                                                      QFileDevice::ExeOther));

    storeSignedInUser();
    backend->replyEnvelope("MobileUser/login", 0, "", 10001);
    backend->replyEnvelope("Frame/GetCityOrder", "0", "",
                           QJsonArray{QJsonObject{{"bdcode", "131"}, {"name", "北京市"}}});
    backend->route("/files/a.pdf", [](const backend::Request&) {
        return Response::bytes("%PDF-1.4", "application/pdf");
    });
    // The stored signed-in user and the login answer must carry the launch to the main tab bar,
    // which the cast checks.
    launchAndSettle(true);
    ASSERT_TRUE(qobject_cast<VTTabbarController*>(root()));
    bool downloaded = false;
    FileDownloadTool::sharedInstance()->downloadFileFromURL(
        backend->baseUrl() + "files/a.pdf", "a.pdf",
        [&](bool ok, const QString&) { downloaded = ok; });
    ASSERT_TRUE(ui::waitUntil([&] { return downloaded; }));
    // Flushing the defaults makes the preferences file present on disk before its permissions are
    // read.
    UserDefaults::standardUserDefaults().synchronize();

    for (const QString& path :
         {homePath() + "/Library/Preferences/defaults.ini", homePath() + "/Library/Caches"})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The home folder itself is checked here because openToOthers only walks what lies under it.
    EXPECT_EQ(QFileInfo(homePath()).permissions() & kGroupOrOthers, 0);
    EXPECT_EQ(openToOthers(homePath()), QStringList());
}
