/*
 * Tests the case detail screen end to end against a stubbed backend. Each test first queues the
 * replies for Case/getCaseJsons, and where needed Case/undoCase or MobileBusi/getBusiInfo. It then
 * pushes the detail onto a navigation stack whose root is an empty list controller, and checks the
 * laid-out labels and photos, the toasts, the request bodies and where navigation ends. `open`
 * waits for the detail's first request and for every request to finish, so replies must be
 * registered before it is called. Labels are looked up by object name and ordered top to bottom,
 * so that checks read in screen order.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

#include "kits/AnalyticsKit.h"
#include "mytasks/MissionDetailView.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/OrderTableViewController.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/KRMultiplePhotoBrower.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"
#include "support/Corners.h"
#include "support/Leaving.h"
#include "support/TestImages.h"
#include "support/Toasts.h"

using backend::Request;
using backend::Response;

namespace {
// Builds one form widget as the form JSON lists it, with its title under "title1". "items" is
// added only when non-empty, so text and photo widgets carry no such key.
QJsonObject widget(const char* id, const char* type, const char* title,
                   const QJsonArray& items = {}) {
    QJsonObject w{{"id", id}, {"type", type}, {"title1", title}};
    if (!items.isEmpty()) w.insert("items", items);
    return w;
}

// The backend sends caseJson and formJosn as strings holding JSON, not as nested values, so
// replies are built from this text. Any value that is not an array goes through toObject, so a
// null becomes "{}".
QString json(const QJsonValue& value) {
    return value.isArray() ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson())
                           : QString::fromUtf8(QJsonDocument(value.toObject()).toJson());
}

// A case in the list's dictionary form, carrying every id the detail and the redo form read back.
// Tests vary only NId, which picks the review state: "5" shows the redo button and "3" the cancel
// button.
OrderModel caseWith(const QString& nid) {
    return OrderModel::orderModelWithDictionary({{"NId", nid},
                                                 {"pid", "31"},
                                                 {"cpId", "41"},
                                                 {"compID", "51"},
                                                 {"instanceId", "9001"},
                                                 {"busiName", "门店海报张贴"},
                                                 {"HaveGrid", "1"},
                                                 {"inside", "0"},
                                                 {"comm", "1250"},
                                                 {"caseNbr", "NO.20261201"},
                                                 {"subTime", "2026/12/01 10:00:00"},
                                                 {"disposeInfo", "照片模糊"}});
}
}  // namespace

// Every test starts with user 7 stored and a window rooted in a navigation controller (bar hidden)
// over an empty `list`, so popping the detail lands back on `list`.
class MissionDetailViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // This is the id the undoCase body is later expected to carry as the number 7.
        UserDefaults::standardUserDefaults().setObject("7", "userID");
        window = makeWindow();
        list = new ViewController();
        navigation = new NavigationController(list);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ui::processEvents();
    }
    // Opens the detail of the case the way the list does, and waits for its answers.
    void open(const OrderModel& order) {
        // Pushed without animation. The first wait makes sure the detail has actually asked before
        // anything is checked; the second lets its reply lay out the page.
        screen = new MissionDetailViewController();
        screen->setOrderModel(order);
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, false);
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getCaseJsons") > 0; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
    }
    // The reply is an envelope with code 0. A null `imgUrl` leaves the "imgUrl" key out of the
    // answer altogether.
    void answers(const QJsonValue& caseJson, const QJsonValue& formJosn,
                 const QString& imgUrl = QString()) {
        QJsonObject retObj{{"caseJson", caseJson}, {"formJosn", formJosn}};
        if (!imgUrl.isNull()) retObj.insert("imgUrl", imgUrl);
        backend->replyEnvelope("Case/getCaseJsons", 0, "", retObj);
    }
    // findChildren gives no screen order, so labels are sorted by y; index 0 is then the topmost
    // label.
    QList<QLabel*> labels(const char* name) {
        QList<QLabel*> found;
        for (QLabel* label : screen->scrollView()->findChildren<QLabel*>(name)) found.append(label);
        std::sort(found.begin(), found.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return found;
    }
    QStringList texts(const char* name) {
        QStringList t;
        for (QLabel* label : labels(name)) t.append(label->text());
        return t;
    }

    Window* window = nullptr;
    ViewController* list = nullptr;
    NavigationController* navigation = nullptr;
    MissionDetailViewController* screen = nullptr;
};

// The form mixes photo and text widgets. The page shows the four text ones first in form order,
// then the three photos. c1's "2" is shown as the text of the item whose id is "2", while c2's
// "2,3" is shown as it stands. p2 has an empty path, so it gets a caption but no photo: three
// captions, two photos.
TEST_F(MissionDetailViewControllerTest, ShowsTheTextAnswersFirstThenThePhotos) {
    const QJsonArray items{QJsonObject{{"id", 1}, {"text", "选项一"}},
                           QJsonObject{{"id", "2"}, {"text", "选项二"}},
                           QJsonObject{{"id", "3"}, {"text", "选项三"}}};
    const QJsonArray form{
        widget("p1", "img", "门头照"),          widget("t1", "txtline", "店名"),
        widget("c1", "ddldown", "类型", items), widget("c2", "ddldown", "多选", items),
        widget("t2", "txtline", "备注说明"),    widget("p2", "img", "店内照"),
        widget("p3", "img", "陈列照")};
    const QJsonObject business{
        {"p1", "upload/a.jpg"}, {"t1", "星火便利店"}, {"c1", "2"},
        {"c2", "2,3"},          {"p2", ""},           {"p3", "upload/c.jpg"}};
    answers(json(business), json(form), backend->baseUrl() + "images/");
    open(caseWith("3"));

    EXPECT_EQ(texts("textTitle"), (QStringList{"店名", "类型", "多选", "备注说明"}));
    EXPECT_EQ(texts("textAnswer"), (QStringList{"星火便利店", "选项二", "2,3", ""}));
    const QList<QLabel*> titles = labels("textTitle");
    const QList<QLabel*> shown = labels("textAnswer");
    const int headerBottom = screen->detailView()->height();
    // Layout on the 375-wide screen: the first title sits 10 below the header, and its answer
    // starts 20 right of it and ends 15 from the right edge. t2 has no answer, so its title spans
    // 375 - 2×15 = 345 and sits 5 below the answer above.
    EXPECT_EQ(titles[0]->y(), headerBottom + 10);
    EXPECT_EQ(shown[0]->x(), titles[0]->geometry().right() + 1 + 20);
    EXPECT_EQ(shown[0]->geometry().right() + 1, 375 - 15);
    // A widget without an answer has its title across the whole width.
    EXPECT_EQ(titles[3]->geometry(),
              QRect(15, shown[2]->geometry().bottom() + 1 + 5, 345, titles[3]->height()));

    EXPECT_EQ(texts("photoCaption"), (QStringList{"门头照 :", "店内照 :", "陈列照 :"}));
    const QList<QLabel*> captions = labels("photoCaption");
    const QList<QLabel*> photos = labels("photo");
    ASSERT_EQ(photos.size(), 2);
    // Photo captions start 15 below the last answer. Each photo is 120×120 and centred, at x =
    // (375 - 120) / 2 = 127, directly under its caption. The next caption follows 15 lower, or 15
    // below a caption whose photo was skipped.
    EXPECT_EQ(captions[0]->y(), shown[3]->geometry().bottom() + 1 + 15);
    EXPECT_EQ(photos[0]->geometry(),
              QRect((375 - 120) / 2, captions[0]->geometry().bottom() + 1, 120, 120));
    EXPECT_EQ(captions[1]->y(), photos[0]->geometry().bottom() + 1 + 15);
    EXPECT_EQ(captions[2]->y(), captions[1]->geometry().bottom() + 1 + 15);
    EXPECT_EQ(photos[1]->size(), QSize(120, 120));
    // Each URL is imgUrl followed by a non-empty photo path; p2's empty path contributes none.
    EXPECT_EQ(screen->URLArray(), (QStringList{backend->baseUrl() + "images/upload/a.jpg",
                                               backend->baseUrl() + "images/upload/c.jpg"}));
    // The scrollable content ends 80 below the last photo.
    EXPECT_EQ(screen->scrollView()->contentSize().height(),
              photos[1]->geometry().bottom() + 1 + 80);

    // The second photo shown opens the viewer on the second of two pictures.
    screen->scrollView()->setContentOffset(
        QPointF(0, screen->scrollView()->contentSize().height() - screen->scrollView()->height()));
    // Lets the scroll to the bottom take effect, so the second photo is inside the visible area
    // when it is tapped.
    ui::processEvents();
    ui::tap(photos[1]);
    // The viewer gets index 1: the tapped photo's place among the two photos shown, not among the
    // three captions, which would give 2.
    auto* browser = window->findChild<KRMultiplePhotoBrower*>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->imgURLs().size(), 2);
    EXPECT_EQ(browser->selectIndex(), 1);
}

// A photo is cut to its rounded corners with edges that blend into the page.
TEST_F(MissionDetailViewControllerTest, PhotosHaveSmoothRoundedCorners) {
    // a.jpg is served as a solid blue PNG. The corners are read only after the pixmap has loaded
    // and the page has scrolled the photo into view, with blue and the page's white as the two
    // colours expected there.
    const QColor picture(Qt::blue);
    backend->route("/images/upload/a.jpg",
                   [&](const Request&) { return testImages::pngResponse(picture); });
    answers(json(QJsonObject{{"p1", "upload/a.jpg"}}),
            json(QJsonArray{widget("p1", "img", "门头照")}), backend->baseUrl() + "images/");
    open(caseWith("3"));
    const QList<QLabel*> photos = labels("photo");
    ASSERT_EQ(photos.size(), 1);
    ASSERT_TRUE(ui::waitUntil([&] { return !photos[0]->pixmap().isNull(); }));
    ScrollView* page = screen->scrollView();
    page->setContentOffset(QPointF(0, page->contentSize().height() - page->height()));
    ui::processEvents();
    const corners::Reading reading = corners::read(photos[0], 4, {picture, Qt::white});
    EXPECT_TRUE(reading.smooth()) << reading.text();
}

// Every case here leaves only the header: answers that are null, missing or not JSON, or a reply
// without a form. A non-zero code also toasts the server's message, and an HTML body toasts the
// generic failure text. Each case pops the detail, so the next open pushes a fresh one, and NId -3
// never shows the redo button.
TEST_F(MissionDetailViewControllerTest, WithoutUsableAnswersOnlyTheHeaderShows) {
    const QString form = json(QJsonArray{widget("t1", "txtline", "店名")});
    struct Case {
        const char* name;
        Response response;
        QString toast;
    } cases[] = {
        {"null answers",
         Response::envelope(0, "", QJsonObject{{"caseJson", QJsonValue()}, {"formJosn", form}}),
         ""},
        {"no answers", Response::envelope(0, "", QJsonObject{{"formJosn", form}}), ""},
        {"answers no JSON",
         Response::envelope(0, "", QJsonObject{{"caseJson", "{oops"}, {"formJosn", form}}), ""},
        {"form missing", Response::envelope(0, "", QJsonObject{{"caseJson", "{}"}}), ""},
        {"refused", Response::envelope(2, "工单不存在", QJsonObject{}), "工单不存在"},
        {"broken", Response::bytes("<html>", "text/html"), "连接失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier toasts, so a toast left from a previous case cannot satisfy this case's
        // check.
        ui::forgetToasts();
        backend->reply("Case/getCaseJsons", c.response);
        open(caseWith("-3"));
        EXPECT_TRUE(labels("textTitle").isEmpty());
        EXPECT_TRUE(labels("photoCaption").isEmpty());
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        EXPECT_FALSE(ui::isShown(screen->redisposalBtn()));
        navigation->popViewController(false);
        ui::processEvents();
    }
    // The body holds only pid, sent as the number 31 taken from the case's "31", and the instance
    // id under the lower-case key "instanceid".
    EXPECT_EQ(backend->lastApiBody("Case/getCaseJsons"),
              (QJsonObject{{"pid", 31}, {"instanceid", "9001"}}));
}

// A case with only instanceId makes no getCaseJsons request. Giving it up then toasts the node
// failure and never calls undoCase.
TEST_F(MissionDetailViewControllerTest, ACaseWithoutItsIdsAsksForNothing) {
    OrderModel order = OrderModel::orderModelWithDictionary({{"instanceId", "9001"}});
    screen = new MissionDetailViewController();
    screen->setOrderModel(order);
    navigation->pushViewController(screen, false);
    ui::processEvents();
    EXPECT_EQ(backend->apiCount("Case/getCaseJsons"), 0) << "no request for task id 0";
    screen->requestToGiveUpOrder();
    EXPECT_TRUE(ui::toasts().contains("流程节点值获取失败"));
    EXPECT_EQ(backend->apiCount("Case/undoCase"), 0);
}

// `middle` sits between `list` and the detail. A successful undo must land on `list` itself, so it
// goes back past every screen in between, not just one.
TEST_F(MissionDetailViewControllerTest, UndoingTheReviewAsksFirstThenGoesBackToTheList) {
    const QJsonObject business{{"t1", "星火便利店"}};
    answers(json(business), json(QJsonArray{widget("t1", "txtline", "店名")}));
    auto* middle = new ViewController();
    navigation->pushViewController(middle, false);
    open(caseWith("3"));
    NotificationRecorder recorder({"MissionRefreshNoti"});
    QPushButton* cancel = screen->detailView()->cancelBtn();
    ASSERT_TRUE(ui::isShown(cancel));

    // The cancel tap logs "click_cancel" and asks for confirmation first. Dismissing with "点错了"
    // sends no undoCase request.
    ui::tap(cancel);
    EXPECT_EQ(AnalyticsKit::events().last().name, "click_cancel");
    ASSERT_TRUE(ui::findByText(window, "是否确定撤销审核？"));
    ui::tap(ui::findByText(window, "点错了"));
    ASSERT_TRUE(ui::waitUntil([&] { return !ui::findByText(window, "是否确定撤销审核？"); }));
    EXPECT_EQ(backend->apiCount("Case/undoCase"), 0);

    // A non-zero code toasts the server's message and keeps the detail on top.
    backend->replyEnvelope("Case/undoCase", 1, "审核已完成，无法撤销");
    ui::tap(cancel);
    ui::tap(ui::findByText(window, "确认撤销"));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("审核已完成，无法撤销"); }));
    EXPECT_EQ(navigation->topViewController(), screen);

    backend->replyEnvelope("Case/undoCase", 0, "");
    // Waits for the earlier dialog to close, so that the next findByText finds the button of the
    // new dialog and not the old one.
    ASSERT_TRUE(ui::waitUntil([&] { return !ui::findByText(window, "是否确定撤销审核？"); }));
    ui::tap(cancel);
    ui::tap(ui::findByText(window, "确认撤销"));
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == list; }));
    EXPECT_TRUE(ui::toasts().contains("撤销成功"));
    // Success posts exactly one MissionRefreshNoti, with `true` as its object.
    ASSERT_EQ(recorder.count("MissionRefreshNoti"), 1);
    EXPECT_EQ(recorder.posts[0].object.toBool(), true);
    // pid, userId, nid and cpId become numbers, while the instance id key here is "Instanceid",
    // unlike getCaseJsons. caseJson is the answers text as the detail received it, with a fixed
    // doType and disposeInfo.
    EXPECT_EQ(backend->lastApiBody("Case/undoCase"), (QJsonObject{{"pid", 31},
                                                                  {"userId", 7},
                                                                  {"nid", 3},
                                                                  {"Instanceid", "9001"},
                                                                  {"doType", "Return"},
                                                                  {"cpId", 41},
                                                                  {"caseJson", json(business)},
                                                                  {"disposeInfo", "自主撤销"}}));
}

// One null reply serves every open in the loop. Only NId "5" shows the redo button; "05" does not,
// so the value is compared as text. The button is 50 high across the full width, at y = 667 - 50 =
// 617.
TEST_F(MissionDetailViewControllerTest, OnlyACaseSentBackCanBeRedone) {
    answers(QJsonValue(), QJsonValue());
    const std::pair<const char*, bool> nids[] = {
        {"5", true}, {"3", false}, {"05", false}, {"-3", false}};
    for (const auto& [nid, shown] : nids) {
        open(caseWith(nid));
        EXPECT_EQ(ui::isShown(screen->redisposalBtn()), shown) << nid;
        if (shown) {
            EXPECT_EQ(ui::frameInWindow(screen->redisposalBtn()), QRect(0, 667 - 50, 375, 50));
        }
        navigation->popViewController(false);
        ui::processEvents();
    }
}

// Redo first fetches the review standard, then opens the form whatever the answer. A null
// standard, a refusal or a server error each leave the standard empty.
TEST_F(MissionDetailViewControllerTest, RedoingOpensTheFormWithTheReviewStandardOrWithout) {
    answers(QJsonValue(), QJsonValue());
    struct Case {
        const char* name;
        Response standard;
        QString expected;
    } cases[] = {
        {"standard", Response::envelope(0, "", QJsonObject{{"busiStandard", "照片清晰"}}),
         "照片清晰"},
        {"null standard", Response::envelope(0, "", QJsonObject{{"busiStandard", QJsonValue()}}),
         ""},
        {"refused", Response::envelope(4, "任务已下线", QJsonObject{}), ""},
        {"server error", Response::bytes("", "text/plain", 500), ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 200 ms delay gives the second tap time to land while the standard is still loading.
        c.standard.delayMs = 200;
        backend->reply("MobileBusi/getBusiInfo", c.standard);
        open(caseWith("5"));
        const int asked = backend->apiCount("MobileBusi/getBusiInfo");
        ui::tap(screen->redisposalBtn());
        // A second tap while the standard loads does nothing.
        if (navigation->topViewController() == screen) ui::tap(screen->redisposalBtn());
        ASSERT_TRUE(ui::waitUntil([&] {
            return qobject_cast<OrderTableViewController*>(navigation->topViewController());
        }));
        // Exactly one more getBusiInfo request, so the tap made during loading asked nothing.
        EXPECT_EQ(backend->apiCount("MobileBusi/getBusiInfo"), asked + 1);
        EXPECT_EQ(backend->lastApiBody("MobileBusi/getBusiInfo"), (QJsonObject{{"pid", 31}}));
        auto* form = qobject_cast<OrderTableViewController*>(navigation->topViewController());
        // The form gets the case's ids and names as text, e.g. cpid "41" and orderNID "5", and is
        // flagged as a redo.
        EXPECT_EQ(form->instanceid(), "9001");
        EXPECT_EQ(form->pid(), "31");
        EXPECT_EQ(form->cpid(), "41");
        EXPECT_EQ(form->orderNID(), "5");
        EXPECT_EQ(form->compID(), "51");
        EXPECT_EQ(form->orderName(), "门店海报张贴");
        EXPECT_EQ(form->isHaveGrid(), "1");
        EXPECT_EQ(form->isInCity(), "0");
        EXPECT_EQ(form->auditStandard(), c.expected);
        EXPECT_TRUE(form->isDealAgain());
        EXPECT_EQ(AnalyticsKit::events().last().name, "click_chuli");
        // Pops both the form and the detail, so the next case pushes onto `list` alone.
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

// Leaving while the review standard of a re-do loads: no form opens, the answer is still
// handled: a refusal says why over the list.
TEST_F(MissionDetailViewControllerTest, LeavingWhileARedoLoadsOpensNoFormButStillSaysWhy) {
    answers(QJsonValue(), QJsonValue());
    Response refused = Response::envelope(4, "任务已下线", QJsonObject{});
    refused.delayMs = 300;
    backend->reply("MobileBusi/getBusiInfo", refused);
    open(caseWith("5"));
    // The QPointer turns null once the detail is deleted. The wait below therefore proves the
    // detail is gone before the reply, delayed 300 ms, arrives.
    const QPointer<MissionDetailViewController> left(screen);
    ui::tap(screen->redisposalBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("MobileBusi/getBusiInfo") == 1; }));
    ui::tapOnWindow(screen->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == list && !left; }));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("任务已下线"); }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    EXPECT_EQ(navigation->topViewController(), list);
    // No form exists anywhere in the window, not just off the navigation stack.
    EXPECT_EQ(window->findChild<OrderTableViewController*>(), nullptr);
}

// The user goes back while the review standard of a re-do loads, and its answer comes before
// the event loop gets round to deleting the detail: no form opens over the list the user went
// back to, whether the standard came, was refused or failed; a refusal still says why.
TEST_F(MissionDetailViewControllerTest, AnAnswerAfterLeavingOpensNoForm) {
    // Here the reply comes while the popped detail still exists, so its own handler runs over
    // `list`.
    answers(QJsonValue(), QJsonValue());
    const struct Case {
        const char* name;
        Response standard;
        const char* toast;
    } cases[] = {
        {"standard", Response::envelope(0, "", QJsonObject{{"busiStandard", "照片清晰"}}), ""},
        {"refused", Response::envelope(4, "任务已下线", QJsonObject{}), "任务已下线"},
        {"server error", Response::bytes("", "text/plain", 500), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // holdBack keeps the reply until releaseHeld, so it can be sent at a chosen moment after
        // going back.
        backend->holdBack("MobileBusi/getBusiInfo", c.standard);
        open(caseWith("5"));
        const QPointer<MissionDetailViewController> left(screen);
        ui::tap(screen->redisposalBtn());
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        // This tap leaves pending deletions unprocessed, so the detail is off the stack but still
        // alive when its answer is released.
        ui::tapOnWindowKeepingDeletions(screen->customNavBar()->backButton());
        ASSERT_EQ(navigation->topViewController(), list);
        backend->releaseHeld();
        ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
        ASSERT_TRUE(left) << "the detail went before its answer came";
        ui::processEvents();
        // The stack is still just `list`: the late answer pushed nothing.
        EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{list});
        EXPECT_EQ(window->findChild<OrderTableViewController*>(), nullptr);
        if (*c.toast) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        // The detail is deleted in the end, so the next case starts without it.
        EXPECT_TRUE(ui::waitUntil([&] { return left.isNull(); }));
    }
}
