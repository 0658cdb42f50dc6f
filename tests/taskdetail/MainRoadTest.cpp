/*
 * Drives the app through one end-to-end case against the fake back end seeded with the demo world.
 * SetUp serves that world and pins the city code, device position, camera picture and
 * reachability, and only then launches a fresh AppDelegate, so the first screens already see them.
 * The single test walks the screens in order, finding widgets by type, object name or shown text
 * and waiting for requests to finish before acting. The order matters because each step reads
 * state an earlier one left: the grabbed task's name, the draft's case id, the photo key and the
 * reviewed commission. TearDown detaches the delegate from the application before destroying it.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "../mytasks/FormTestSupport.h"
#include "account/MyViewController.h"
#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "kits/ImagePickerController.h"
#include "kits/LocationKit.h"
#include "kits/Reachability.h"
#include "market/HomeOrderCell.h"
#include "market/HomeViewController.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/MissionCell.h"
#include "mytasks/MissionOrder.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/MoneyFormat.h"
#include "services/QWDatePicker.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/DemoWorld.h"
#include "support/GuideSignIn.h"
#include "taskdetail/OrderDetailViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/ExtensionView.h"
#include "wallet/MoneyCell.h"
#include "wallet/WalletViewController.h"

// The app against the demo world of the dev back end, from the guide to a grabbed task, its
// work order filled in with a proof photo, saved as a draft and opened again, submitted, passed
// by the demo reviewer, and its commission in the wallet's balance and bill.
class MainRoadTest : public AppTest {
protected:
    // The demo worker's available balance before any case is passed.
    static constexpr qint64 kDemoBalanceFen = 1234567;

    void SetUp() override {
        AppTest::SetUp();
        // Registration happens before launch so the screens exist when the app builds its first
        // view controllers.
        ScreenRegistry::registerScreens();
        // The fake back end serves what the dev back end serves.
        demoWorld::serve(devServer, *backend, homePath());
        // Stored before launch, so the app starts with this city code already in its defaults.
        UserDefaults::standardUserDefaults().setObject("131", "CityID");
        // The device stands in Beijing; the camera sees a plain blue picture.
        LocationKit::shared().setPositionForTesting(GeoCoordinate{39.915, 116.404});
        // The blue 600×800 picture is written under the test home; only its path reaches the app,
        // through the ini below.
        const QString camera = homePath() + "/camera.png";
        QImage seen(600, 800, QImage::Format_RGB32);
        seen.fill(QColor(0, 0, 255));
        seen.save(camera);
        QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
        ini.setValue("VANTIRO_CAMERA_SOURCE", camera);
        // sync() writes the camera setting to the file now, before launch, rather than when `ini`
        // is destroyed at the end of SetUp.
        ini.sync();
        Reachability::shared().setReachableForTesting(true);
        // A new delegate per test, so no window or screen carries over from an earlier test.
        delegate = std::make_unique<AppDelegate>();
        Application::shared().setDelegate(delegate.get());
        Application::shared().launch();
    }
    void TearDown() override {
        // The application lets go of the delegate first, so it never points at the destroyed one.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
        AppTest::TearDown();
    }
    ViewController* root() const { return delegate->window()->rootViewController(); }
    QWidget* windowView() const { return delegate->window(); }
    // Waits until some button shows `text` and taps the last match found; returns false without
    // tapping when the wait times out.
    bool tapText(const QString& text) {
        QAbstractButton* target = nullptr;
        const bool found = ui::waitUntil([&] {
            const auto all = ui::findAllByText<QAbstractButton>(windowView(), text);
            // With several buttons of the same text, the last one found by findAllByText is the
            // one tapped.
            target = all.isEmpty() ? nullptr : all.last();
            return target != nullptr;
        });
        if (found) ui::tap(target);
        return found;
    }

    // The form's widget of the id, scrolled to stand under the navigation bar.
    static WidgetView* widget(OrderTableViewController* form, const QString& id) {
        // The id must name a widget of the form; its object name is "widget_" followed by the id.
        auto* view = form->scrollView()->contentView()->findChild<WidgetView*>("widget_" + id);
        // The content offset is set to the widget's top, so the widget starts at the visible top
        // of the scroll view and a tap lands on it.
        form->scrollView()->setContentOffset(QPointF(0, view->geometry().top()));
        // Lets the scroll and layout apply before the caller taps inside the widget.
        ui::processEvents();
        return view;
    }

    // The dev back end whose demo world is served; the review step also calls its answer()
    // directly, bypassing the app.
    backend::Server devServer;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(MainRoadTest, FromTheMarketThroughTheWorkOrderAndItsReviewToTheWallet) {
    // ASSERT_NO_FATAL_FAILURE stops the test here if any assertion inside the sign-in helper
    // failed.
    ASSERT_NO_FATAL_FAILURE(
        ui::signInFromTheGuide(delegate->window(), "13800138000", "vantiro123"));
    // After sign-in the window's root is the tab bar controller; its buttons are used for every
    // later tab switch.
    auto* tabs = qobject_cast<VTTabbarController*>(root());

    // The market lists the demo tasks; one of the full form (even id) that may be done
    // where the device stands opens its detail.
    const auto candidate = [&]() -> HomeOrderCell* {
        // Returns the first shown cell, in findChildren order, whose name has loaded and whose
        // task has an even pid, inside == 1 and isStop == 0; null when none is shown.
        for (HomeOrderCell* cell : windowView()->findChildren<HomeOrderCell*>())
            if (ui::isShown(cell) && !cell->pnameLabel()->text().isEmpty() &&
                cell->orderModel().pid % 2 == 0 && cell->orderModel().inside == 1 &&
                cell->orderModel().isStop == 0)
                return cell;
        return nullptr;
    };
    // Up to 15 s for the first loaded cell, then every request must finish so the list is complete
    // before it is searched.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            for (HomeOrderCell* cell : windowView()->findChildren<HomeOrderCell*>())
                if (ui::isShown(cell) && !cell->pnameLabel()->text().isEmpty()) return true;
            return false;
        },
        15000));
    ASSERT_TRUE(ui::waitUntil([] { return ui::waitForRequestsToFinish(); }));
    // Scrolled down the list until such a task shows, then to the middle of the screen.
    TableView* market = root()->findChild<HomeViewController*>()->mainTableView();
    HomeOrderCell* row = candidate();
    // Steps the offset 200 px at a time, 200 up to 7800, until a candidate is shown; if none is
    // found after 39 steps the assertion below fails.
    for (int step = 1; !row && step < 40; ++step) {
        market->setContentOffset(QPointF(0, step * 200));
        ui::processEvents();
        row = candidate();
    }
    ASSERT_NE(row, nullptr);
    // The index path is taken before the scroll, and the cell is looked up again from it
    // afterwards instead of keeping the old pointer.
    const std::optional<IndexPath> path = market->indexPathForCell(row);
    ASSERT_TRUE(path.has_value());
    market->scrollToRowAtIndexPath(*path, TableView::ScrollPositionMiddle, false);
    ui::processEvents();
    row = qobject_cast<HomeOrderCell*>(market->cellForRowAtIndexPath(*path));
    ASSERT_NE(row, nullptr);
    // The name is kept to match the task later on the detail, in the mission list and in the bill.
    const QString taskName = row->pnameLabel()->text();
    ASSERT_TRUE(ui::waitUntil([] { return ui::waitForRequestsToFinish(); }));
    ui::tap(row);
    OrderDetailViewController* detail = nullptr;
    // The detail counts as open only once its model array has loaded, within 10 s.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            detail = root()->findChild<OrderDetailViewController*>();
            return detail && !detail->modelArray().isEmpty();
        },
        10000));
    EXPECT_EQ(detail->orderModel()->pname, taskName);
    // The grab is attempted only after the stored "type" default reads "master".
    ASSERT_TRUE(ui::waitUntil(
        [] { return UserDefaults::standardUserDefaults().stringForKey("type") == "master"; }));

    // The red flag on the second tab button must not be showing yet, so the checks after the grab
    // prove that the grab raised it.
    ASSERT_FALSE(tabs->myView()->buttons()[1]->redFlag() &&
                 tabs->myView()->buttons()[1]->redFlag()->isVisible());
    ui::tap(detail->grabBtn());
    // The confirmation carries the same text as the grab button; tapText takes the last match.
    ASSERT_TRUE(tapText("我要抢单"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("抢单成功"); }));
    // After a successful grab the detail gains its other header view and the order type becomes 1.
    ASSERT_TRUE(ui::waitUntil([&] { return detail->otherHeaderView() != nullptr; }));
    EXPECT_EQ(detail->orderModel()->orderType, 1);
    VTTabBarButton* mine = tabs->myView()->buttons()[1];
    ASSERT_TRUE(mine->redFlag());
    EXPECT_TRUE(mine->redFlag()->isVisibleTo(mine));

    // Start work: the task's form, with a widget of every kind.
    NavigationController* stack = detail->navigationController();
    // A guarded pointer, so the test can later see the detail being destroyed when the result
    // screen closes back to the market.
    const QPointer<OrderDetailViewController> watch(detail);
    ui::tap(detail->earnBtn());
    OrderTableViewController* form = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            form = qobject_cast<OrderTableViewController*>(stack->topViewController());
            // The form counts as built once its bottom button exists; the same wait is used when
            // the draft is reopened.
            return form && form->bottomBtn();
        },
        10000));
    QWidget* window = windowView();
    typeText(widget(form, "101")->textView(), "南山科技园店");
    tapThroughWindow(widget(form, "102")->choiceButton());
    auto* options = window->findChild<Multiselect*>();
    ASSERT_NE(options, nullptr);
    // y = kRowHeight + 20 lands 20 px into the second row of the option table; the reopened draft
    // later stores "2" for widget 102.
    tapWindowAt(window, options->selectTable()->viewport()->mapTo(
                            window, QPoint(100, Multiselect::kRowHeight + 20)));
    tapThroughWindow(options->commitBtn());
    EXPECT_EQ(form->targetMoney(), "8") << "a convenience store pays 8";
    tapThroughWindow(widget(form, "106")->choiceButton());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(form->datePicker()); }));
    // Commits the picker's preselected date without changing it.
    tapThroughWindow(form->datePicker()->commitBtn());

    // The door photo: its sample first, then the camera; watermarked and put into storage.
    ASSERT_TRUE(ui::waitUntil(
        [] { return !UserDefaults::standardUserDefaults().stringForKey("Address").isEmpty(); }));
    tapThroughWindow(widget(form, "107")->imageView());
    ASSERT_TRUE(ui::waitUntil([&] { return form->exmpleView() != nullptr; }));
    tapThroughWindow(form->exmpleView()->uploadButton());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "拍照") != nullptr; }));
    // The first "拍照" is searched in the whole window, the second inside the presented picker's
    // view.
    tapThroughWindow(ui::findByText(window, "拍照"));
    auto* picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
    ASSERT_NE(picker, nullptr);
    tapThroughWindow(ui::findByText(picker->view(), "拍照"));
    // The photo counts as done once widget 107's answer holds a storage key, which must name a
    // file in the dev server's tk-image storage.
    ASSERT_TRUE(
        ui::waitUntil([&] { return !form->infoDic().value("107").toString().isEmpty(); }, 10000));
    const QString key = form->infoDic().value("107").toString();
    EXPECT_TRUE(QFile::exists(homePath() + "/devserver/storage/tk-image/" + key))
        << key.toStdString();

    // Saved as a draft on the way back to the task; the form opens again with its answers.
    const QString caseId = form->instanceid();
    tapThroughWindow(form->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() != nullptr; }));
    EXPECT_EQ(window->findChild<VTAlertView*>()->title(), "工单保存提醒");
    tapThroughWindow(ui::findByText(window->findChild<VTAlertView*>(), "我要保存"));
    // Saving the draft pops the form, leaving the detail on top with a success toast.
    ASSERT_TRUE(ui::waitUntil([&] { return stack->topViewController() == detail; }));
    EXPECT_TRUE(ui::toasts().contains("内容已保存成功"));
    ui::tap(detail->earnBtn());
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            form = qobject_cast<OrderTableViewController*>(stack->topViewController());
            return form && form->bottomBtn();
        },
        10000));
    // The reopened form has the same case id, the typed text, option "2" and the photo key
    // restored.
    EXPECT_EQ(form->instanceid(), caseId);
    EXPECT_EQ(widget(form, "101")->textView()->text(), "南山科技园店");
    EXPECT_EQ(form->infoDic().value("102").toString(), "2");
    EXPECT_EQ(form->infoDic().value("107").toString(), key);

    // Submitted after the review standard is confirmed; the result closes back to the market.
    tapThroughWindow(form->bottomBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() != nullptr; }));
    // Submitting goes through a confirmation alert; the result screen is presented by the form
    // itself.
    tapThroughWindow(ui::findByText(window->findChild<VTAlertView*>(), "确认提交"));
    SubmitSuccessViewController* result = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            result = qobject_cast<SubmitSuccessViewController*>(form->presentedViewController());
            return result != nullptr;
        },
        10000));
    tapThroughWindow(result->customNavBar()->findChild<QPushButton*>("closeButton"));
    // Closing the result destroys the detail, which is what the guarded pointer sees, and the red
    // flag on the second tab then shows.
    ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(mine->redFlag()); }));

    // "我的任务" lists the case under review.
    ui::tap(mine);
    MissionViewController* mission = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        mission = root()->findChild<MissionViewController*>();
        return mission && ui::isShown(mission->tableView());
    }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // Returns the order view of the shown cell titled with the task name, but only while the
    // mission list shows `type`; otherwise null.
    const auto listed = [&](int type) -> MissionOrder* {
        if (mission->currentType() != type) return nullptr;
        for (MissionCell* cell : mission->tableView()->findChildren<MissionCell*>())
            if (ui::isShown(cell) && cell->orderView()->titleLabel()->text() == taskName)
                return cell->orderView();
        return nullptr;
    };
    // The second tab button of the mission screen lists type 2, where the submitted case must
    // appear.
    ui::tap(mission->tabButtons()[1]);
    ASSERT_TRUE(ui::waitUntil([&] { return listed(2) != nullptr; }, 10000));

    // The demo reviewer passes it: "已完成" lists it with its commission.
    backend::Request review;
    review.method = "GET";
    review.path = "/dev/review";
    review.query.addQueryItem("instanceId", caseId);
    review.query.addQueryItem("result", "pass");
    const backend::Response passed = devServer.answer(review);
    ASSERT_EQ(passed.status, 200) << passed.body.toStdString();
    // The JSON number goes through QVariant to a qint64; a missing "case" or "comm" reads as 0 and
    // fails the check below.
    const qint64 commission = QJsonDocument::fromJson(passed.body)
                                  .object()
                                  .value("case")
                                  .toObject()
                                  .value("comm")
                                  .toVariant()
                                  .toLongLong();
    ASSERT_GT(commission, 0);
    // After the pass the third tab button lists type 3, and its price reads "+" followed by the
    // yuan text and "元".
    ui::tap(mission->tabButtons()[2]);
    ASSERT_TRUE(ui::waitUntil([&] { return listed(3) != nullptr; }, 10000));
    EXPECT_EQ(listed(3)->priceLabel()->text(),
              QString("+%1元").arg(MoneyFormat::yuanText(commission)));

    // The wallet holds the commission on top of the demo balance, and the bill lists it first.
    ui::tap(tabs->myView()->buttons()[2]);
    MyViewController* my = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        my = root()->findChild<MyViewController*>();
        return my && ui::isShown(my->tableView());
    }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::tap(my->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    WalletViewController* wallet = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            wallet = root()->findChild<WalletViewController*>();
            return wallet && !wallet->extensionView()->moneyLabel()->text().isEmpty();
        },
        10000));
    // For a commission of 800 the expected text is yuanText(1235367), the demo balance plus the
    // commission.
    EXPECT_EQ(wallet->extensionView()->moneyLabel()->text(),
              MoneyFormat::yuanText(kDemoBalanceFen + commission));
    ui::tap(wallet->customNavBar()->findChild<QPushButton*>("billButton"));
    BillViewController* bill = nullptr;
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            bill = root()->findChild<BillViewController*>();
            // The bill counts as loaded once it has at least two rows; the first must be the
            // commission just earned.
            return bill && bill->moneyTableView()->numberOfRowsInSection(0) > 1;
        },
        10000));
    auto* first = qobject_cast<MoneyCell*>(bill->moneyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->businessLabe()->text(), taskName);
    EXPECT_EQ(first->sourceLabel()->text(), "任务佣金");
    EXPECT_EQ(first->moneyLabel()->text(), MoneyFormat::yuanText(commission) + "元");
}
