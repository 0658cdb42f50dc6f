#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "TeamFixture.h"
#include "platform/AddressBook.h"
#include "platform/AlertController.h"
#include "platform/Keyboard.h"
#include "platform/MessageComposeViewController.h"
#include "platform/TableIndexBar.h"
#include "services/ProgressHUD.h"
#include "shell/CustomNaviBar.h"
#include "teams/MobileViewController.h"
#include "teams/PeopleCell.h"

using backend::Request;
using backend::Response;

namespace {
// Chinese, Latin, accented, digit-initial and nameless people; a landline, a number with
// letters, "+86" with blanks and hyphens, a person without a number and a repeated number.
const char* const kBook = R"(BEGIN:VCARD
VERSION:3.0
N:张;三;;;
TEL;TYPE=CELL:+86 138-0013-8001
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:;alice;;;
TEL:13900000001
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:;阿明;;;
TEL;TYPE=WORK:010-12345678
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:;Bob;;;
TEL:139 0000 0002
TEL:13911111111
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:;3号;;;
TEL:13900000003
END:VCARD
BEGIN:VCARD
VERSION:3.0
TEL:13900000004
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:王;五;;;
END:VCARD
BEGIN:VCARD
VERSION:4.0
N:李;四;;;
TEL;VALUE=uri:tel:13800138001
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:陈;晨;;;
TEL:138abc0013-8002
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:Émile
TEL:139000
 00005
END:VCARD
)";
// An address book that takes its time: a named pipe whose reader gets the cards once
// `release` lets them through. The writer opens its end at once and is held there until the
// reader opens the other: a pipe is emptied when its last end closes, so the cards are never
// written before a reader is there to take them. A reader on the GUI thread, which would wait
// for a release that only the GUI thread gives, gets them after twenty seconds, and
// `gaveUp` tells.
class HeldBook {
public:
    explicit HeldBook(const QString& path) : name_(QFile::encodeName(path)) {
        ::mkfifo(name_.constData(), 0600);
        writer_ = std::thread([this] {
            const int pipe = ::open(name_.constData(), O_WRONLY | O_CLOEXEC);
            std::unique_lock lock(mutex_);
            opened_ = true;
            gaveUp_ =
                !released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            const qsizetype length = qsizetype(std::strlen(kBook));
            if (pipe >= 0 && ::write(pipe, kBook, size_t(length)) != length) ADD_FAILURE();
            if (pipe >= 0) ::close(pipe);
        });
    }
    ~HeldBook() {
        // A reader that never came: an end that reads nothing lets the writer through, and
        // once the name is gone no reader can come.
        const int idle = ::open(name_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ::unlink(name_.constData());
        release();
        writer_.join();
        if (idle >= 0) ::close(idle);
    }
    HeldBook(const HeldBook&) = delete;
    HeldBook& operator=(const HeldBook&) = delete;
    void release() {
        const std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    // Whether a reader has opened the book.
    bool opened() {
        const std::lock_guard lock(mutex_);
        return opened_;
    }
    bool gaveUp() {
        const std::lock_guard lock(mutex_);
        return gaveUp_;
    }

private:
    QByteArray name_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    bool opened_ = false;
    bool gaveUp_ = false;
    std::thread writer_;
};
}  // namespace

class MobileViewControllerTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        useBook(kBook);
        UserDefaults::standardUserDefaults().setObject("42", "userID");
    }
    void TearDown() override {
        qunsetenv("VANTIRO_CONTACTS");
        TeamFixture::TearDown();
    }
    void useBook(const char* text) {
        const QString path = homePath() + "/contacts.vcf";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        qputenv("VANTIRO_CONTACTS", path.toUtf8());
    }
    // Answers each check with the states given per number, noting the progress text shown
    // while the request was on its way.
    void answerStates(const QHash<QString, QJsonValue>& states) {
        backend->onApi("Comp/GetInvitersFromContacts", [this, states](const Request& request) {
            for (ProgressHUD* hud : window->findChildren<ProgressHUD*>())
                if (ui::isShown(hud)) progress.append(hud->labelText());
            QJsonArray list;
            for (const QString& mobile : request.json.value("mobiles").toString().split(','))
                if (states.contains(mobile))
                    list.append(
                        QJsonObject{{"mobile", mobile}, {"inviteState", states.value(mobile)}});
            return Response::envelope(0, "", list);
        });
    }
    MobileViewController* openScreen() {
        screen = new MobileViewController();
        screen->setTeamID("301");
        screen->setMsgContent("快来加入团队 $linkUrl$ ,$SN$等你");
        screen->setTargetURL("http://127.0.0.1/invite/team?p=AB%26C");
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
    PeopleCell* rowAt(int section, int row) {
        screen->listTable()->scrollToRowAtIndexPath(IndexPath{section, row},
                                                    TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        return qobject_cast<PeopleCell*>(
            screen->listTable()->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    QStringList mobilesSent() const {
        QStringList sent;
        for (const Request& request : backend->apiRequests("Comp/GetInvitersFromContacts"))
            sent.append(request.json.value("mobiles").toString());
        return sent;
    }

    QStringList progress;
    QPointer<MobileViewController> screen;
};

TEST_F(MobileViewControllerTest, ChecksEachSectionInTurnAndShowsTheStates) {
    answerStates({{"13800138001", 1},
                  {"13900000002", 0},
                  {"13900000001", QJsonValue()},
                  {"13900000003", 7}});
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "邀请成员");
    EXPECT_EQ(screen->keys(), (QStringList{"A", "B", "C", "E", "L", "Z", "#"}));
    EXPECT_EQ(screen->peopleCount(), 7);
    // One request per section, in order, each with the section's cleaned numbers.
    EXPECT_EQ(mobilesSent(),
              (QStringList{"13900000001", "13900000002", "13800138002", "13900000005",
                           "13800138001", "13800138001", "13900000003"}));
    EXPECT_EQ(progress, (QStringList{"正在处理0/7", "正在处理1/7", "正在处理2/7", "正在处理3/7",
                                     "正在处理4/7", "正在处理5/7", "正在处理6/7"}));
    EXPECT_EQ(backend->lastApiBody("Comp/GetInvitersFromContacts").value("compId"), 301);
    EXPECT_EQ(backend->lastApiBody("Comp/GetInvitersFromContacts").value("userId"), 42);

    struct Row {
        int section;
        QString name, phone, flag;
    };
    const Row rows[] = {
        {0, "alice", "13900000001", "短信邀请>"}, {1, "Bob", "13900000002", "等待确认"},
        {2, "陈晨", "13800138002", "短信邀请>"},  {3, "Émile", "13900000005", "短信邀请>"},
        {4, "李四", "13800138001", "已加入"},     {5, "张三", "13800138001", "已加入"},
        {6, "3号", "13900000003", "短信邀请>"}};
    for (const Row& expected : rows) {
        PeopleCell* cell = rowAt(expected.section, 0);
        ASSERT_NE(cell, nullptr) << expected.section;
        EXPECT_EQ(cell->nameLabel()->text(), expected.name);
        EXPECT_EQ(cell->telephone()->text(), expected.phone);
        EXPECT_EQ(cell->flagLabel()->text(), expected.flag) << expected.name.toStdString();
    }
    EXPECT_EQ(ui::findAllByText<QLabel>(screen->listTable(), "    #").size(), 1);

    // "等待确认" and "已加入" do nothing; "短信邀请>" opens the composer with the link filled in.
    tapInWindow(rowAt(1, 0)->flagLabel());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    tapInWindow(rowAt(0, 0)->flagLabel());
    MessageComposeViewController* composer = screen->msgController();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->recipients(), QStringList{"13900000001"});
    EXPECT_EQ(composer->body(), "快来加入团队 http://127.0.0.1/invite/team?p=AB%26C ,$SN$等你");
    EXPECT_EQ(ui::findAllByText<QLabel>(window, "收件人: 13900000001").size(), 1);
    // The body is shown as it goes: a tap on it brings up no keyboard over the composer.
    tapInWindow(composer->view()->findChild<QWidget*>("composeBody"));
    EXPECT_EQ(Keyboard::visibleStandIn(), nullptr);
    tapInWindow(composer->sendButton());
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("邀请信息发送成功"); }));
    ASSERT_EQ(MessageComposeViewController::sentMessages().size(), 1);
    EXPECT_EQ(MessageComposeViewController::sentMessages().first().recipients,
              QStringList{"13900000001"});
    EXPECT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    // The row keeps its state after the text.
    EXPECT_EQ(rowAt(0, 0)->flagLabel()->text(), "短信邀请>");
    EXPECT_EQ(backend->apiCount("Comp/GetInvitersFromContacts"), 7);
}

// The section index along the right edge leaves the rows' states clear of its letters.
TEST_F(MobileViewControllerTest, TheIndexLettersLeaveTheRowsStatesClear) {
    answerStates({{"13800138001", 1}, {"13900000002", 0}});
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
    auto* index = screen->listTable()->findChild<TableIndexBar*>();
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(ui::isShown(index));
    int rows = 0;
    for (int section = 0; section < screen->keys().size(); ++section) {
        PeopleCell* cell = rowAt(section, 0);
        ASSERT_NE(cell, nullptr) << section;
        QLabel* flag = cell->flagLabel();
        SCOPED_TRACE(flag->text().toStdString());
        // Where the state's text is drawn, right-aligned in its label.
        const QRect label = ui::frameInWindow(flag);
        const int width = flag->fontMetrics().horizontalAdvance(flag->text());
        const QRect text(label.right() + 1 - width, label.top(), width, label.height());
        EXPECT_FALSE(text.intersects(ui::frameInWindow(index)))
            << "text ends at " << text.right() << ", index begins at "
            << ui::frameInWindow(index).left();
        ++rows;
    }
    EXPECT_EQ(rows, 7);
}

TEST_F(MobileViewControllerTest, ARefusalStopsTheChainWithoutAList) {
    int calls = 0;
    backend->onApi("Comp/GetInvitersFromContacts", [&calls](const Request&) {
        return ++calls == 2 ? Response::envelope(4, "您不是该团队成员")
                            : Response::envelope(0, "", QJsonArray());
    });
    openScreen();
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("您不是该团队成员"); }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(screen->listTable(), nullptr);
    for (ProgressHUD* hud : window->findChildren<ProgressHUD*>())
        EXPECT_FALSE(ui::isShown(hud) && hud->labelText().startsWith("正在处理"));

    // A lost answer stops as quietly.
    navigation->popViewController(false);
    backend->reply("Comp/GetInvitersFromContacts", Response::bytes("<html>", "text/html"));
    openScreen();
    ASSERT_TRUE(
        ui::waitUntil([&] { return backend->apiCount("Comp/GetInvitersFromContacts") == 3; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(screen->listTable(), nullptr);
}

// The progress overlay lies over the whole window: a screen closed (by the app: the overlay
// keeps the user from its back button) while a check is on its way takes the overlay with it,
// whatever the held answer then says, and the screen now in front takes taps again.
TEST_F(MobileViewControllerTest, AScreenClosedDuringACheckTakesItsProgressWithIt) {
    const auto shownProgress = [this] {
        for (ProgressHUD* hud : window->findChildren<ProgressHUD*>())
            if (ui::isShown(hud) && hud->labelText().startsWith("正在处理")) return true;
        return false;
    };
    struct Case {
        const char* name;
        Response answer;
    };
    const Case cases[] = {
        {"accepted", Response::envelope(0, "", QJsonArray())},
        {"refused", Response::envelope(4, "您不是该团队成员")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->holdBack("Comp/GetInvitersFromContacts", c.answer);
        openScreen();
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        EXPECT_TRUE(shownProgress());
        navigation->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));

        backend->releaseHeld();
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_FALSE(shownProgress());
        EXPECT_EQ(backend->apiCount("Comp/GetInvitersFromContacts"), 1);
        for (ProgressHUD* hud : window->findChildren<ProgressHUD*>())
            EXPECT_FALSE(ui::isShown(hud)) << hud->labelText().toStdString();
        backend->clearLog();
    }
}

TEST_F(MobileViewControllerTest, ADeniedOrEmptyBookAsksNothing) {
    answerStates({});
    AddressBook::setAccessForTesting(AddressBook::Access::Denied);
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return screen->deniedLabel() != nullptr; }));
    EXPECT_EQ(screen->deniedLabel()->text(), "请在设置中允许访问通讯录");
    EXPECT_GE(ui::frameInWindow(screen->deniedLabel()).top(), 64);
    EXPECT_EQ(screen->listTable(), nullptr);
    navigation->popViewController(false);

    // Nobody with a usable number: no request, an empty table.
    AddressBook::setAccessForTesting(AddressBook::Access::Granted);
    useBook(
        "BEGIN:VCARD\nN:王;五;;;\nTEL:010-12345678\nEND:VCARD\nBEGIN:VCARD\nTEL:13900000009\n"
        "END:VCARD\n");
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
    EXPECT_EQ(screen->listTable()->numberOfSections(), 0);
    EXPECT_EQ(backend->apiCount("Comp/GetInvitersFromContacts"), 0);
}

TEST_F(MobileViewControllerTest, ADeviceThatCannotTextOrAFailedTextSaysSo) {
    answerStates({});
    openScreen();
    ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
    MessageComposeViewController::setCanSendTextForTesting(false);
    tapInWindow(rowAt(0, 0)->flagLabel());
    AlertController* alert = window->findChild<AlertController*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "提示信息");
    EXPECT_EQ(alert->message(), "该设备不支持短信功能");
    alert->tapAction(0);

    MessageComposeViewController::setCanSendTextForTesting(true);
    MessageComposeViewController::setSendFailsForTesting(true);
    tapInWindow(rowAt(0, 0)->flagLabel());
    ASSERT_NE(screen->msgController(), nullptr);
    tapInWindow(screen->msgController()->sendButton());
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("邀请信息发送失败"); }));
    EXPECT_TRUE(MessageComposeViewController::sentMessages().isEmpty());

    // Cancelling says nothing.
    ASSERT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    tapInWindow(rowAt(0, 0)->flagLabel());
    ASSERT_NE(screen->msgController(), nullptr);
    tapInWindow(screen->msgController()->cancelButton());
    EXPECT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    EXPECT_FALSE(ui::toasts().contains("邀请信息发送成功"));
}

// The book is read while the screen stays live: nothing is asked while it is read and the
// back button answers; a screen left before the read has ended asks nothing (the screen opened
// again gets its book after that read, and asks its checks once); one that stays lists the
// book.
TEST_F(MobileViewControllerTest, TheScreenStaysLiveWhileTheBookIsRead) {
    struct Case {
        const char* name;
        bool leave;
    };
    const Case cases[] = {{"left during the read", true}, {"kept", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->clearLog();
        answerStates({});
        const QString path = homePath() + "/held-" + QString::number(c.leave) + ".vcf";
        qputenv("VANTIRO_CONTACTS", path.toUtf8());
        HeldBook book(path);
        openScreen();
        ASSERT_TRUE(ui::waitUntil([&] { return book.opened(); }));
        EXPECT_EQ(screen->listTable(), nullptr);
        EXPECT_EQ(backend->apiCount("Comp/GetInvitersFromContacts"), 0);
        if (c.leave) {
            tapInWindow(screen->customNavBar()->backButton());
            ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == root; }));
            ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
            book.release();
            useBook(kBook);
            openScreen();
        } else {
            book.release();
        }
        ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
        EXPECT_FALSE(book.gaveUp());
        EXPECT_EQ(screen->keys(), (QStringList{"A", "B", "C", "E", "L", "Z", "#"}));
        EXPECT_EQ(backend->apiCount("Comp/GetInvitersFromContacts"), 7);
        navigation->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
    }
}

// A book of some hundred kilobytes is read in pieces side by side: its sections hold every
// person in the book's order, whatever the line ends, and a line that only begins like a
// card's start ("BEGIN:VCARDX") never cuts the card it lies in.
TEST_F(MobileViewControllerTest, ALargeBookKeepsEveryPersonInOrder) {
    struct Family {
        const char* name;
        const char* letter;
    };
    const Family families[] = {{"张", "Z"}, {"王", "W"}, {"alice", "A"}, {"李", "L"}, {"3号", "#"}};
    const QStringList letters{"A", "L", "W", "Z", "#"};
    constexpr int kPeople = 3000;
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(QByteArray(lineEnd).toHex().constData());
        backend->clearLog();
        answerStates({});
        QByteArray book;
        QMap<QString, QStringList> expected;
        for (int i = 0; i < kPeople; ++i) {
            const Family& family = families[i % std::size(families)];
            const QString mobile = QString("139%1").arg(i, 8, 10, QChar('0'));
            QByteArray card = "BEGIN:VCARD\nVERSION:3.0\n";
            for (int hazard = 0; hazard < 4; ++hazard) card += "BEGIN:VCARDX\n";
            card += QByteArray("N:") + family.name + ";" + QByteArray::number(i) +
                    ";;;\nTEL:" + mobile.toUtf8() + "\nEND:VCARD\n";
            book += card.replace("\n", lineEnd);
            expected[family.letter].append(mobile);
        }
        useBook(book.constData());
        openScreen();
        ASSERT_TRUE(ui::waitUntil([&] { return screen->listTable() != nullptr; }));
        EXPECT_EQ(screen->keys(), letters);
        EXPECT_EQ(screen->peopleCount(), kPeople);
        QStringList sent;
        for (const QString& letter : letters) sent.append(expected.value(letter).join(','));
        EXPECT_EQ(mobilesSent(), sent);
        navigation->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return screen.isNull(); }));
    }
}
