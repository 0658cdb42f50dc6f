/*
 * Test fixture that puts an OrderDetailViewController on a VTNavigationController in a window,
 * backed by the fake back end's canned replies. SetUp stores the user defaults and a city list
 * reply before any screen opens. open registers the description reply, pushes the screen, and
 * waits for one new description request and for the network to go quiet. The model builders give a
 * market task and a grabbed task built from it. The other helpers read row titles, tap or find
 * texts, and scroll past the header.
 */
#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include "platform/NavigationController.h"
#include "platform/TappableRangeLabel.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/VTNavigationController.h"
#include "support/AppTest.h"
#include "taskdetail/OrderDetailViewController.h"

// A task detail screen pushed on a navigation stack in a window, against the fake back end.
class DetailFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        // setObject takes the value first and the key second; the CityID "131" matches the bdcode
        // of the first city below and the task's arealist.
        defaults.setObject("7", "userID");
        defaults.setObject("master", "type");
        defaults.setObject("131", "CityID");
        window = makeWindow();
        root = new RootViewController();
        navigation = new VTNavigationController(root);
        navigation->setNavigationBarHidden(true);  // as the tab screens keep it
        window->setRootViewController(navigation);
        // Code 0 with an empty message, giving the two cities 131 and 289, the same pair as the
        // task's cities field.
        backend->replyEnvelope(
            "Frame/GetCityOrder", 0, "",
            QJsonArray{QJsonObject{{"bdcode", "131"}, {"name", "北京市"}, {"nameen", "beijing"}},
                       QJsonObject{{"bdcode", "289"}, {"name", "上海市"}, {"nameen", "shanghai"}}});
    }

    static std::shared_ptr<OrderHeaderModel> marketTask() {
        auto model = std::make_shared<OrderHeaderModel>();
        model->pid = "1001";
        model->cpid = "5001";
        model->pcompid = "301";
        model->pname = "社区地推任务 2号";
        model->count = "37";
        model->totlecount = "200";
        model->limit = "2";
        model->inside = "1";
        model->havegrid = "0";
        model->isStop = "0";
        model->commdesc = "9.00";
        model->unit = "单";
        model->arealist = "131";
        model->cities = "131,289";
        model->skuname = "社区地推";
        model->compname = "蓝海推广";
        model->starttime = "2017-02-01";
        model->endtime = "2017-12-11";
        return model;
    }

    static std::shared_ptr<OrderHeaderModel> grabbedTask(const QString& deadLine = QString()) {
        // Starts from the market task and adds orderType 1, an instance id and nid "2"; the
        // default deadLine is a null QString.
        auto model = marketTask();
        model->orderType = 1;
        model->orderID = "inst-1";
        model->nid = "2";
        model->deadLine = deadLine;
        return model;
    }

    static QJsonObject description() {
        return QJsonObject{{"busiStandard", "照片清晰"},
                           {"busiProfile", "到店推广"},
                           {"busiNotice", "勿重复提交"},
                           {"busiImgUrl", "http://img.example/"}};
    }

    // Pushes a detail screen for the model and waits for its description request.
    OrderDetailViewController* open(std::shared_ptr<OrderHeaderModel> model,
                                    const QJsonObject& info = description()) {
        // The reply is registered before the push, because the pushed screen asks for its
        // description; the count taken first tells the new request apart from earlier ones.
        backend->replyEnvelope("MobileBusi/getBusiInfo", 0, "", info);
        const int before = backend->apiCount("MobileBusi/getBusiInfo");
        auto* detail = new OrderDetailViewController();
        detail->setOrderModel(model);
        navigation->pushViewController(detail, false);
        // Both must hold: the count has risen by exactly one, and no request is left in flight;
        // the inner wait runs its own event pumping each time the count matches.
        EXPECT_TRUE(ui::waitUntil([&] {
            return backend->apiCount("MobileBusi/getBusiInfo") == before + 1 &&
                   ui::waitForRequestsToFinish();
        }));
        // One more round lets the UI updates posted by the reply handlers run.
        ui::processEvents();
        return detail;
    }

    QStringList rowTitles(OrderDetailViewController* detail) {
        QStringList titles;
        // Titles come in the order of modelArray.
        for (const BussinessDetailModel& m : detail->modelArray()) titles.append(m.title);
        return titles;
    }

    // Taps the visible button with the text anywhere in the window.
    bool tapText(const QString& text) {
        QWidget* target = nullptr;
        EXPECT_TRUE(ui::waitUntil([&] {
            // Looks again until a button shows, for up to 5 s, taking the last match; a failure
            // names the text.
            const auto found = ui::findAllByText<QAbstractButton>(window, text);
            target = found.isEmpty() ? nullptr : found.last();
            return target != nullptr;
        })) << text.toStdString();
        // When no button was found the expectation has already failed, and nothing is tapped.
        if (!target) return false;
        ui::tap(target);
        ui::processEvents();
        return true;
    }

    bool shows(const QString& text) {
        if (!ui::findAllByText<QWidget>(window, text).isEmpty()) return true;
        // The own text() of each shown TappableRangeLabel is compared as well, beyond what textOf
        // reads.
        for (TappableRangeLabel* label : window->findChildren<TappableRangeLabel*>())
            if (ui::isShown(label) && label->text() == text) return true;
        return false;
    }
    // Scrolls the task header away, so the rows of the tab show.
    void scrollPastHeader(OrderDetailViewController* detail) {
        // An offset of exactly headerHeight leaves the header just above the visible area.
        detail->detailTableView()->setContentOffset(QPointF(0, detail->headerHeight()));
        ui::processEvents();
    }

    Window* window = nullptr;
    RootViewController* root = nullptr;
    NavigationController* navigation = nullptr;
};
