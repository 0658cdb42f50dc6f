#include <QJsonArray>
#include <QJsonDocument>

#include "backend/BackendServer.h"
#include "market/HomeOrderModel.h"
#include "support/DemoWorld.h"
#include "taskdetail/DetailFixture.h"

// A paused task of the dev back end's market, as the worker meets it in its detail: the grab
// is refused with the reason, and the task stays a market task.
class PausedTaskTest : public DetailFixture {
protected:
    static constexpr qint64 kWorker = 10001;

    void SetUp() override {
        DetailFixture::SetUp();
        demoWorld::serve(devServer, *backend, homePath());
        demoWorld::signIn(kWorker);
        session = demoWorld::sessionCookie(kWorker);
    }

    // The answer of an API route of the demo world, asked in the worker's session.
    QJsonObject api(const QString& method, const QJsonObject& body) {
        backend::Request request = demoWorld::jsonPost("/API/" + method, body);
        request.headers.append({"Cookie", session});
        return QJsonDocument::fromJson(devServer.answer(request).body).object();
    }

    // The market's paused tasks, as its list gives them.
    QList<QJsonObject> pausedTasks() {
        QList<QJsonObject> paused;
        for (int page = 0;; ++page) {
            const QJsonObject answer =
                api("MobileBusi/recommendList",
                    {{"Citycode", 0}, {"Pageindex", page}, {"Pagesize", 100}});
            const QJsonArray tasks = answer.value("retObj").toArray();
            if (tasks.isEmpty()) return paused;
            for (const QJsonValue& task : tasks)
                if (task.toObject().value("isStop").toInt() == 1) paused.append(task.toObject());
        }
    }

    // Whether the worker's "进行中" list holds a case of the task.
    bool workerHoldsACaseOf(qint64 pid) {
        const QJsonArray cases =
            api("Case/getMyCase", {{"userId", kWorker}, {"type", 1}, {"index", 0}, {"count", 100}})
                .value("retObj")
                .toObject()
                .value("caseList")
                .toArray();
        for (const QJsonValue& entry : cases)
            if (entry.toObject().value("pid").toVariant().toLongLong() == pid) return true;
        return false;
    }

    backend::Server devServer;
    // The worker's session for the requests made by hand (the app holds one of its own).
    QByteArray session;
};

TEST_F(PausedTaskTest, APausedTaskIsNotGrabbedAndItsDetailSaysWhy) {
    const QList<QJsonObject> paused = pausedTasks();
    ASSERT_EQ(paused.size(), 13);
    for (const QJsonObject& task : paused) {
        const qint64 pid = task.value("pid").toInteger();
        SCOPED_TRACE(pid);
        EXPECT_EQ(api("Case/grabCase", {{"pid", pid}, {"userId", kWorker}})
                      .value("retObj")
                      .toObject()
                      .value("code")
                      .toInt(),
                  2);
        EXPECT_EQ(api("Case/onceAgain", {{"pid", pid}, {"userId", kWorker}})
                      .value("retObj")
                      .toObject()
                      .value("code")
                      .toInt(),
                  2);
        EXPECT_FALSE(workerHoldsACaseOf(pid));
    }

    // The first of them opened from the market's row, grabbed as a worker grabs.
    const QJsonObject task = paused.first();
    auto model = std::make_shared<OrderHeaderModel>();
    HomeOrderModel::homeOrderModelWithDictionary(task).fillOrderHeaderModel(*model);
    OrderDetailViewController* detail = open(model);
    ASSERT_TRUE(ui::waitUntil([&] { return shows("已暂停"); }));
    ui::tap(detail->grabBtn());
    ASSERT_TRUE(tapText("我要抢单"));
    const QString reason = "非常抱歉，发布任务的企业不做了。为避免您的损失无法抢单";
    ASSERT_TRUE(ui::waitUntil([&] { return shows(reason); }));
    EXPECT_TRUE(shows("抢单失败"));
    ASSERT_TRUE(tapText("知道了"));
    EXPECT_TRUE(ui::waitUntil([&] { return !shows(reason); }));
    EXPECT_FALSE(ui::toasts().contains("抢单成功"));
    EXPECT_TRUE(detail->grabBtn()) << "still a market task";
    EXPECT_EQ(detail->otherHeaderView(), nullptr);
    EXPECT_FALSE(shows("进行中"));
    EXPECT_FALSE(workerHoldsACaseOf(task.value("pid").toInteger()));
}
