/*
 * Captures the team member list, the invitation screens, the contacts picker and the QR code
 * screen, against demo data from demoWorld and a signed-in demo user. Each screen is pushed onto a
 * navigation controller whose root is a blank placeholder. The test optionally waits for the
 * screen to be ready, saves it once its requests finish, then pops back to the root so the next
 * screen starts alone. The main screens are repeated at three phone widths.
 */
#include <QFile>
#include <QJsonArray>
#include <QLabel>

#include "platform/AddressBook.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"
#include "support/Gallery.h"
#include "teams/InviteWayViewController.h"
#include "teams/MethodViewController.h"
#include "teams/MobileViewController.h"
#include "teams/QRCodeViewController.h"
#include "teams/TeamMemeberViewController.h"

// The member list, the invitation screens, the address book and the QR code, against the dev
// back end's demo teams.
class InvitationGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The demo data is served before signing in and before any screen is pushed, because every
        // screen here loads from it.
        demoWorld::serve(devServer, *backend, homePath());
        demoWorld::signIn(10001);
        UserDefaults::standardUserDefaults().setObject("演示用户", "userName");
    }
    void TearDown() override {
        // Cleared so that the contacts file set by the test does not carry over into later tests.
        qunsetenv("VANTIRO_CONTACTS");
        AppTest::TearDown();
    }
    void openWindow(const QSize& size) {
        // Deleting the previous window (nullptr on the first call) drops every screen of the
        // former size before the new window is made.
        delete window;
        window = makeWindow(size);
        // The placeholder root under a hidden bar gives popToRootViewController a target to return
        // to after each capture.
        nav = new NavigationController(new ViewController());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
    }
    void show(ViewController* screen, const QString& name,
              const std::function<bool()>& ready = {}) {
        nav->pushViewController(screen, false);
        if (ready) {
            // The screen name is streamed into the failure message, so a timeout says which screen
            // never became ready.
            EXPECT_TRUE(ui::waitUntil(ready)) << name.toStdString();
        }
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, name).isEmpty());
        // Popping without animation leaves only the placeholder, so each screenshot shows a single
        // screen.
        nav->popToRootViewController(false);
    }
    TeamMemeberViewController* members(bool inTeam) {
        // Every list starts with team 301; callers may change the id afterwards, as the
        // empty-state capture does with 305.
        auto* list = new TeamMemeberViewController();
        list->setTeamID("301");
        list->setTeamName("星火团队");
        list->setIsInTeam(inTeam);
        return list;
    }

    backend::Server devServer;
    Window* window = nullptr;
    NavigationController* nav = nullptr;
};

TEST_F(InvitationGalleryTest, MembersInvitationsContactsAndQRCode) {
    for (const QSize size : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
        openWindow(size);
        // The width becomes the file name suffix; for example, 375 gives teams_members_375.
        const QString suffix = QString("_%1").arg(size.width());
        TeamMemeberViewController* list = members(true);
        show(list, "teams_members" + suffix, [&] { return list->tableView() != nullptr; });
        auto* method = new MethodViewController();
        method->setTeamID("301");
        show(method, "teams_invite_methods" + suffix);
        auto* way = new InviteWayViewController();
        way->setTeamId("305");
        show(way, "teams_registration_invite" + suffix);
    }
    openWindow(QSize(375, 667));
    // The team of the narrowed list that the user invited nobody into: the empty state.
    auto* empty = members(true);
    empty->setTeamID("305");
    show(empty, "teams_members_empty", [&] { return empty->tableView() != nullptr; });
    TeamMemeberViewController* outside = members(false);
    show(outside, "teams_members_outside", [&] { return outside->tableView() != nullptr; });

    // Writes five vCards into the test's home directory, mixing surname-first names and
    // given-name-only names with phone numbers written with spaces, dashes and a country prefix.
    QFile book(homePath() + "/contacts.vcf");
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write(
        "BEGIN:VCARD\nN:张;伟;;;\nTEL:13910000011\nEND:VCARD\n"
        "BEGIN:VCARD\nN:;Alice;;;\nTEL:+86 137-0000-0001\nEND:VCARD\n"
        "BEGIN:VCARD\nN:王;静;;;\nTEL:139 1000 0012\nEND:VCARD\n"
        "BEGIN:VCARD\nN:赵;六;;;\nTEL:13600000006\nEND:VCARD\n"
        "BEGIN:VCARD\nN:;8号;;;\nTEL:13600000008\nEND:VCARD\n");
    book.close();
    // Points VANTIRO_CONTACTS at the file just written; TearDown clears it again.
    qputenv("VANTIRO_CONTACTS", book.fileName().toUtf8());
    auto* contacts = new MobileViewController();
    contacts->setTeamID("301");
    show(contacts, "teams_contacts", [&] { return contacts->listTable() != nullptr; });
    // From here on the address book reports access as denied, so a new contacts screen is captured
    // in its denied state, which is detected through its denied label.
    AddressBook::setAccessForTesting(AddressBook::Access::Denied);
    auto* denied = new MobileViewController();
    denied->setTeamID("301");
    show(denied, "teams_contacts_denied", [&] { return denied->deniedLabel() != nullptr; });

    auto* code = new QRCodeViewController();
    code->setUrlStr("http://127.0.0.1/invite/team?p=00000A");
    // Ready only once the QR image label exists and holds a rendered pixmap.
    show(code, "teams_qrcode",
         [&] { return code->codeImg() && !code->codeImg()->pixmap().isNull(); });
}
