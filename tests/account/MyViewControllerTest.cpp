/*
 * Tests for the signed-in profile tab, built on SignedInTabsTest, which supplies install, the
 * tabs, navigation, window, my and the store helpers. A scripted User/GetDetailUsrMsg answer fills
 * the header and row details. The cases check how balance and verification state are formatted,
 * how the header is drawn (long-name ellipsis, round head picture), which screen each row pushes,
 * the role gate that can block rows, the unread badge and the table layout. A row helper works
 * only after install, because cell looks rows up in my's table.
 */
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "account/AuthSuccessViewController.h"
#include "account/AuthenticationViewController.h"
#include "account/FeedbackViewController.h"
#include "account/MyViewController.h"
#include "account/SettingViewController.h"
#include "account/SignedInTabs.h"
#include "account/UploadSuccessViewController.h"
#include "account/UserInfoViewController.h"
#include "kits/AnalyticsKit.h"
#include "messages/MessageListViewController.h"
#include "services/AppImages.h"
#include "services/ButtonSuperscript.h"
#include "services/Look.h"
#include "services/MessagStateRequestTool.h"
#include "shell/IDView.h"
#include "support/AnalyticsEvents.h"
#include "support/HostileTexts.h"
#include "support/TestImages.h"
#include "teams/TeamListViewController.h"
#include "wallet/WalletViewController.h"

using backend::Request;
using backend::Response;

namespace {

// Builds a profile answer with a fixed name, phone, id number and store, plus the balance and
// verification state given, in whatever JSON type a case needs.
QJsonObject balanceProfile(const QJsonValue& balance, const QJsonValue& state) {
    return {{"usrName", "张三"},
            {"mobile", "13800138000"},
            {"walletBalance", balance},
            {"authenticationState", state},
            {"authenticationUserName", "张三"},
            {"codeNbr", "110101199003070011"},
            {"storeName", "小店"}};
}
}  // namespace

class MyViewControllerTest : public SignedInTabsTest {
protected:
    TableCell* cell(int section, int row) const {
        return my->tableView()->cellForRowAtIndexPath(IndexPath{section, row});
    }
    QString detail(int section, int row) const {
        return cell(section, row)->detailTextLabel()->text();
    }
    void tapRow(int section, int row) { ui::tapOnWindow(cell(section, row)); }

    // Installs the tab with the profile answer given and waits for it.
    void installWithProfile(const QJsonObject& retObj) {
        backend->replyEnvelope("User/GetDetailUsrMsg", 0, "", retObj);
        install();
        ASSERT_NE(my, nullptr);
        // The wait ends once my has a person from the answer, so texts derived from the profile
        // are in place.
        ASSERT_TRUE(ui::waitUntil([&] { return my->person() != nullptr; }));
    }

    // Back to the tab's root after a push.
    void popToRoot() {
        // Outstanding requests are awaited before the pop, so the next case starts with none in
        // flight.
        ui::waitForRequestsToFinish();
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
};

TEST_F(MyViewControllerTest, HeaderAndRowsBeforeTheProfileArrives) {
    Response late = Response::envelope(0, "", balanceProfile(1, "1"));
    // noAnswer keeps the profile request pending, so the screen shows its defaults throughout the
    // case.
    late.noAnswer = true;
    backend->reply("User/GetDetailUsrMsg", late);
    install();
    ASSERT_NE(my, nullptr);
    EXPECT_EQ(my->title(), "我的");
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // The header spans the width with a 720:300 aspect: 375 * 300 / 720 = 156 in integer division.
    EXPECT_EQ(ui::frameInWindow(my->infoImageView()), QRect(0, 0, 375, 375 * 300 / 720));
    EXPECT_EQ(my->nameLabel()->text(), "---（--）");
    EXPECT_EQ(my->userIcon()->pixmap().toImage(),
              AppImages::imageNamed("touxiang").toImage().scaled(my->userIcon()->pixmap().size()));
    EXPECT_EQ(my->tableView()->numberOfSections(), 3);
    const QStringList titles{"我的钱包", "我的团队", "个人资料认证",
                             "意见反馈", "联系客服", "系统设置"};
    // Six rows in three sections of two, one and three rows, matched in order to the titles above.
    const QList<IndexPath> rows{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(cell(rows[i].section, rows[i].row)->textLabel()->text(), titles[i]);
    // With no profile yet, the balance shows as zero, the identity row as unverified, and the team
    // row has no detail.
    EXPECT_EQ(detail(0, 0), "余额 0.00元");
    EXPECT_EQ(detail(1, 0), "未认证");
    EXPECT_EQ(detail(0, 1), "");
    // Each group of rows sits under a strip of the page's grey, as the window draws it.
    const QImage shot = window->grab().toImage();
    for (const IndexPath& first : {IndexPath{0, 0}, IndexPath{1, 0}, IndexPath{2, 0}}) {
        SCOPED_TRACE(first.section);
        const QRect row = ui::frameInWindow(cell(first.section, first.row));
        // Sampled 4 pixels above each section's first row, in the strip between groups.
        EXPECT_EQ(shot.pixelColor(row.center().x(), row.top() - 4), QColor("#F0F0F0"));
    }
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/GetDetailUsrMsg") == 1; }));
    EXPECT_EQ(backend->lastApiBody("User/GetDetailUsrMsg"), (QJsonObject{{"userId", 10001}}));

    // With a known role the identity row says why nothing opens.
    tapRow(1, 0);
    // With no person loaded, the identity row shows a retry toast, still logs its event and pushes
    // nothing.
    EXPECT_TRUE(ui::toasts().contains("未加载出个人信息，请重试"));
    EXPECT_TRUE(eventNames().contains("click_personIdentity"));
    EXPECT_EQ(top(), my);
}

TEST_F(MyViewControllerTest, ProfileFillsTheHeaderAndTheRowTexts) {
    struct Case {
        QJsonValue name;
        QJsonValue balance;
        QJsonValue state;
        QString shownName;
        QString wallet;
        QString identity;
    };
    // Worked: "0.285" rounds to 0.29 and 1234 shows as 1234.00. State 1 is verified; 0 or null is
    // unverified; "2" and -1 are failed; 3 is pending; "5" shows no text. An empty or null name
    // shows "---".
    const Case cases[] = {
        {"张三", 12.5, "1", "张三", "余额 12.50元", "已认证"},
        {"", 1234, "0", "---", "余额 1234.00元", "未认证"},
        {QJsonValue::Null, "0.285", "2", "---", "余额 0.29元", "认证失败"},
        {"李四", QJsonValue::Null, -1, "李四", "余额 0.00元", "认证失败"},
        {"李四", "8", 3, "李四", "余额 8.00元", "认证中"},
        {"李四", "8", "5", "李四", "余额 8.00元", ""},
        {"李四", "8", QJsonValue::Null, "李四", "余额 8.00元", "未认证"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallet.toStdString() + " " + c.identity.toStdString());
        QJsonObject answer = balanceProfile(c.balance, c.state);
        answer.insert("usrName", c.name);
        ASSERT_NO_FATAL_FAILURE(installWithProfile(answer));
        EXPECT_EQ(my->nameLabel()->text(), c.shownName);
        EXPECT_EQ(detail(0, 0), c.wallet);
        EXPECT_EQ(detail(1, 0), c.identity);
        // The name is stored only when it is a JSON string; otherwise the stored value is empty.
        EXPECT_EQ(stored("userName"), c.name.isString() ? c.name.toString() : QString(""));
    }
}

// A name too long for the header ends with "…" inside it, keeping the rows' margin from
// both edges of the screen.
TEST_F(MyViewControllerTest, ALongNameStaysInsideTheHeader) {
    QJsonObject answer = balanceProfile(1, "1");
    answer.insert("usrName", QString("非常长的昵称").repeated(6));
    ASSERT_NO_FATAL_FAILURE(installWithProfile(answer));
    QLabel* name = my->nameLabel();
    ASSERT_EQ(name->text(), QString("非常长的昵称").repeated(6));
    EXPECT_TRUE(ui::drawnLine(name).endsWith(QChar(0x2026))) << ui::drawnLine(name).toStdString();
    // The label's own drawing, white on black, without the header's picture behind it.
    QImage drawn(name->size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    name->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // Scans for the leftmost and rightmost light pixels, which give the drawn text's horizontal
    // span. left starts past the width and right at -1, so if nothing is drawn, left stays greater
    // than right.
    int left = drawn.width();
    int right = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y).lightness() > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(left, right) << "the name is drawn";
    const QRect header = ui::frameInWindow(my->infoImageView());
    // The span is moved into window coordinates by the label's frame; only x matters for the
    // margin checks.
    const QRect ink =
        QRect(QPoint(left, 0), QPoint(right, 0)).translated(ui::frameInWindow(name).topLeft());
    EXPECT_GE(ink.left(), header.left() + look::kRowMargin) << "no margin on the left";
    EXPECT_LE(ink.right(), header.right() - look::kRowMargin) << "no margin on the right";
}

TEST_F(MyViewControllerTest, TheNicknameIsShownAsItIsNeverAsMarkup) {
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        QJsonObject answer = balanceProfile(12.5, "1");
        answer.insert("usrName", c.text);
        ASSERT_NO_FATAL_FAILURE(installWithProfile(answer));
        // Waits until some label shows the nickname verbatim, then checks that it is shown as text
        // and that no backend read happened.
        ASSERT_TRUE(ui::waitUntil([&] { return hostile::showsLabel(window, c.text); }));
        hostile::expectShownAsText(window, c.text);
        EXPECT_FALSE(reads.anyRead());
    }
}

// The head picture is cut to a circle whose edge blends the picture into the header behind
// it: along the edge lie pixels that are neither, and only there.
TEST_F(MyViewControllerTest, TheHeadPictureIsACircleWithSmoothEdges) {
    const QColor picture(Qt::blue);
    backend->route("/images/head.png",
                   [&](const Request&) { return testImages::pngResponse(picture); });
    QJsonObject answer = balanceProfile(1, "1");
    answer.insert("HeadPortrait", backend->baseUrl() + "images/head.png");
    ASSERT_NO_FATAL_FAILURE(installWithProfile(answer));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return my->userIcon()->pixmap().toImage().pixelColor(0, 0) == picture; }));

    // The window is grabbed with the icon and again with it hidden, so each pixel can be compared
    // with the header behind it.
    const QImage shot = window->grab().toImage();
    my->userIcon()->hide();
    const QImage header = window->grab().toImage();
    my->userIcon()->show();
    const QRect frame = ui::frameInWindow(my->userIcon());
    const QPointF centre = QRectF(frame).center();
    const qreal radius = frame.width() / 2.0;
    int inside = 0;
    int blended = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QColor shown = shot.pixelColor(x, y);
            // Pixels equal to the picture count as inside. Pixels equal to neither the picture nor
            // the header count as blended, and each must lie within 1.5 px of the circle's edge,
            // measured from the pixel's centre.
            if (shown == picture) {
                ++inside;
            } else if (shown != header.pixelColor(x, y)) {
                ++blended;
                const qreal fromCentre = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                EXPECT_LT(std::abs(fromCentre - radius), 1.5) << x << "," << y;
            }
        }
    }
    // The bound 2.5 r² sits below the circle's area, about 3.14 r², to leave room for the blended
    // ring; for example, r = 30 needs more than 2250.
    EXPECT_GT(inside, int(2.5 * radius * radius));
    // A circle's edge crosses about 2 pi r pixels.
    EXPECT_GT(blended, int(4.0 * radius));
    // The frame's top-left corner lies outside the circle, so it must show the header unchanged.
    EXPECT_EQ(shot.pixelColor(frame.topLeft()), header.pixelColor(frame.topLeft()));
}

TEST_F(MyViewControllerTest, RowsOpenTheirScreensWithTheTabBarHidden) {
    ASSERT_NO_FATAL_FAILURE(installWithProfile(balanceProfile(3, "1")));
    struct Case {
        const char* name;
        std::function<void()> tap;
        std::function<bool(ViewController*)> opened;
        const char* event;
    };
    // Each case taps a row or button, checks the type of the pushed screen and the single
    // analytics event logged, or none. The verified case also checks the name and id number passed
    // on from the profile.
    const Case cases[] = {
        {"wallet", [&] { tapRow(0, 0); },
         [](ViewController* v) { return qobject_cast<WalletViewController*>(v) != nullptr; },
         "click_wallet"},
        {"teams", [&] { tapRow(0, 1); },
         [](ViewController* v) { return qobject_cast<TeamListViewController*>(v) != nullptr; }, ""},
        {"verified", [&] { tapRow(1, 0); },
         [](ViewController* v) {
             auto* s = qobject_cast<AuthSuccessViewController*>(v);
             return s && s->name() == "张三" && s->cerID() == "110101199003070011";
         },
         "click_personIdentity"},
        {"feedback", [&] { tapRow(2, 0); },
         [](ViewController* v) { return qobject_cast<FeedbackViewController*>(v) != nullptr; }, ""},
        {"settings", [&] { tapRow(2, 2); },
         [](ViewController* v) { return qobject_cast<SettingViewController*>(v) != nullptr; }, ""},
        {"messages", [&] { ui::tapOnWindow(my->messageButton()); },
         [](ViewController* v) { return qobject_cast<MessageListViewController*>(v) != nullptr; },
         "click_otherMsg"},
        {"avatar", [&] { ui::tapOnWindow(my->userIcon()); },
         [](ViewController* v) { return qobject_cast<UserInfoViewController*>(v) != nullptr; },
         "click_userCenter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsKit::resetForTesting();
        // ColorEggCount is set to 5 before each tap, and any push must reset it to 0.
        store("ColorEggCount", "5");
        c.tap();
        ASSERT_TRUE(ui::waitUntil([&] { return top() != my; }));
        EXPECT_TRUE(c.opened(top()));
        EXPECT_TRUE(navigation->hidesBottomBarForTop());
        EXPECT_FALSE(my->hidesBottomBarWhenPushed());
        EXPECT_EQ(stored("ColorEggCount"), "0");
        if (*c.event) {
            EXPECT_EQ(eventNames(), QStringList{c.event});
        } else {
            EXPECT_TRUE(eventNames().isEmpty());
        }
        popToRoot();
    }
}

TEST_F(MyViewControllerTest, VerificationStateChoosesTheScreen) {
    struct Case {
        QJsonValue state;
        const char* opens;  // empty: nothing
    };
    // Empty, "0", "-1" and "2" open verification; "3" opens the upload result with isToShowLeft
    // set; "5" opens nothing.
    const Case cases[] = {
        {"", "AuthenticationViewController"},   {"0", "AuthenticationViewController"},
        {"-1", "AuthenticationViewController"}, {"2", "AuthenticationViewController"},
        {"3", "UploadSuccessViewController"},   {"5", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(installWithProfile(balanceProfile(0, c.state)));
        tapRow(1, 0);
        if (!*c.opens) {
            EXPECT_EQ(top(), my);
            continue;
        }
        ASSERT_NE(top(), my);
        EXPECT_EQ(QByteArray(top()->metaObject()->className()), QByteArray(c.opens));
        if (auto* upload = qobject_cast<UploadSuccessViewController*>(top())) {
            EXPECT_TRUE(upload->isToShowLeft());
        }
        if (auto* identity = qobject_cast<AuthenticationViewController*>(top())) {
            // The verification screen gets the same person object that my holds.
            EXPECT_EQ(identity->person(), my->person());
        }
    }
}

TEST_F(MyViewControllerTest, RoleGateByStoredRoleAndTheBackEndsAnswer) {
    struct Case {
        const char* name;
        QString stored;
        QString answered;  // the back end's role when asked; empty: not asked
        bool pushed;
        bool notice;
        bool roleChoice;
    };
    // A stored master or compB pushes the team list without asking; compA shows the notice. A
    // stored NO or no stored role asks User/checkIdentity and acts on the answer, and an answer of
    // "no" shows the IDView role choice over the tabs.
    const Case cases[] = {
        {"worker", "master", "", true, false, false},
        {"team creator", "compB", "", true, false, false},
        {"employer", "compA", "", false, true, false},
        {"unknown, then worker", "NO", "master", true, false, false},
        {"absent, then employer", "", "compA", false, true, false},
        {"unknown, still none", "NO", "no", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->replyEnvelope("User/checkIdentity", 0, "", QJsonObject{{"type", c.answered}});
        // The role is master during install, then replaced by the case's stored role, or removed,
        // before the tap, so only the tap sees it.
        store("type", "master");
        ASSERT_NO_FATAL_FAILURE(installWithProfile(balanceProfile(0, "0")));
        if (c.stored.isEmpty())
            UserDefaults::standardUserDefaults().removeObjectForKey("type");
        else
            store("type", c.stored);
        const int asked = backend->apiCount("User/checkIdentity");
        tapRow(0, 1);
        ui::waitForRequestsToFinish();
        ui::processEvents();
        EXPECT_EQ(backend->apiCount("User/checkIdentity") > asked, !c.answered.isEmpty());
        EXPECT_EQ(qobject_cast<TeamListViewController*>(top()) != nullptr, c.pushed);
        EXPECT_EQ(ui::findByText(window, "Tavik提醒") != nullptr, c.notice);
        EXPECT_EQ(tabs->view()->findChild<IDView*>() != nullptr, c.roleChoice);
    }
}

TEST_F(MyViewControllerTest, EmployerStillOpensFeedbackAndSettings) {
    ASSERT_NO_FATAL_FAILURE(installWithProfile(balanceProfile(0, "1")));
    store("type", "compA");
    // For compA these five taps are gated: each leaves my on top and shows the notice, which its
    // button found by text dismisses. The feedback and settings rows still push.
    const std::function<void()> gatedTaps[] = {
        [&] { tapRow(0, 0); }, [&] { tapRow(0, 1); }, [&] { tapRow(1, 0); },
        [&] { ui::tapOnWindow(my->messageButton()); }, [&] { ui::tapOnWindow(my->userIcon()); }};
    for (const auto& tap : gatedTaps) {
        tap();
        EXPECT_EQ(top(), my);
        QWidget* ok = ui::findByText(window, "好的");
        ASSERT_NE(ok, nullptr) << "the employer notice";
        ui::tapOnWindow(ok);
        ASSERT_TRUE(ui::waitUntil([&] { return !ui::findByText(window, "Tavik提醒"); }));
    }
    tapRow(2, 0);
    EXPECT_NE(qobject_cast<FeedbackViewController*>(top()), nullptr);
    popToRoot();
    tapRow(2, 2);
    EXPECT_NE(qobject_cast<SettingViewController*>(top()), nullptr);
}

TEST_F(MyViewControllerTest, UnreadCountBadgesTheMessageButton) {
    ASSERT_NO_FATAL_FAILURE(installWithProfile(balanceProfile(0, "1")));
    EXPECT_GE(backend->apiCount("News/number"), 1) << "asked before the tab shows";
    // A count of 12 posted by notification shows a badge reading 12. A count of 0 then hides the
    // badge or removes it.
    NotificationCenter::defaultCenter().post("MessageUnreadState", 12);
    QLabel* badge = buttonSuperscript::superscript(my->messageButton());
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(ui::isShown(badge));
    EXPECT_EQ(badge->text(), "12");
    NotificationCenter::defaultCenter().post("MessageUnreadState", 0);
    badge = buttonSuperscript::superscript(my->messageButton());
    EXPECT_TRUE(!badge || !ui::isShown(badge));

    // A count the back end sends as text reads as on the other tabs' buttons.
    backend->replyEnvelope("News/number", "0", "", QJsonObject{{"unreadNum", "7条"}});
    MessagStateRequestTool::sharedInstance()->requestMsgState();
    ASSERT_TRUE(ui::waitUntil([&] {
        QLabel* shown = buttonSuperscript::superscript(my->messageButton());
        return shown && ui::isShown(shown);
    }));
    EXPECT_EQ(buttonSuperscript::superscript(my->messageButton())->text(), "7");
}

TEST_F(MyViewControllerTest, TheTabBarMakesItByName) {
    // ClassRegistry must build a MyViewController from its class name.
    std::unique_ptr<ViewController> made(ClassRegistry::create("MyViewController"));
    EXPECT_NE(qobject_cast<MyViewController*>(made.get()), nullptr);
}

// The table runs down to the tab bar's top edge on the large and the small screen.
TEST_F(MyViewControllerTest, TheTableRunsDownToTheTabBar) {
    backend->replyEnvelope("User/GetDetailUsrMsg", 0, "", balanceProfile(1250, "1"));
    for (const QSize size : {QSize(375, 667), QSize(320, 480)}) {
        SCOPED_TRACE(size.height());
        install(size);
        ASSERT_NE(my, nullptr);
        const QRect table = ui::frameInWindow(my->tableView());
        const QRect bar = ui::frameInWindow(tabs->tabBar());
        // QRect::bottom is the last pixel row inside, so bottom() + 1 is the row just below. The
        // table ends exactly where the bar begins, and the bar ends at the window's bottom.
        EXPECT_EQ(table.bottom() + 1, bar.top());
        EXPECT_EQ(bar.bottom() + 1, window->height());
    }
}
