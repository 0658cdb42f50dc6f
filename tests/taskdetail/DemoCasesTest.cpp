#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSvgRenderer>

#include "backend/BackendServer.h"
#include "devserver/DevRoutes.h"
#include "support/AppTest.h"

using backend::Request;
using backend::Response;

// The demo world of the dev back end as the app meets it, request by request: the worker's
// cases through grabbing, submitting, "再干一单" and the demo reviewer, and the wallet that
// the reviewer pays into.
class DemoCasesTest : public AppTest {
protected:
    static constexpr qint64 kWorker = 10001;

    void SetUp() override {
        AppTest::SetUp();
        DevContext context{devServer, homePath() + "/devserver"};
        QDir().mkpath(context.dataDir);
        installAllRoutes(context);
        workerSession = DevSessions::start(Request(), kWorker).value().split(';').first();
    }

    Response send(const QString& method, const QString& path, const QJsonObject& body = {},
                  const QUrlQuery& query = {}) {
        Request request;
        request.method = method;
        request.path = path;
        request.query = query;
        request.json = body;
        request.jsonBody = true;
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        request.headers.append({"Cookie", workerSession});
        return devServer.answer(request);
    }
    QJsonObject api(const QString& method, const QJsonObject& body) {
        return QJsonDocument::fromJson(send("POST", "/API/" + method, body).body).object();
    }
    QJsonObject review(const QString& instanceId, const QString& result) {
        QUrlQuery query;
        query.addQueryItem("instanceId", instanceId);
        query.addQueryItem("result", result);
        return QJsonDocument::fromJson(send("GET", "/dev/review", {}, query).body).object();
    }
    // The new case's id of a grab (or a "再干一单"), empty when none came.
    QString grab(const QString& method, qint64 pid) {
        const QJsonObject answer =
            api(method,
                {{"pid", pid}, {"userId", kWorker}, {"cpId", 5000 + pid - 1000}, {"compId", 0}});
        const QJsonObject result = answer.value("retObj").toObject();
        EXPECT_EQ(result.value("code").toInt(-99), 0) << qPrintable(method);
        return result.value("instanceId").toString();
    }
    QJsonObject submit(const QString& instanceId, qint64 pid) {
        return api("Case/subCase", {{"instanceId", instanceId},
                                    {"pid", pid},
                                    {"userId", kWorker},
                                    {"nid", 2},
                                    {"caseJson", R"({"201":"朝阳门店","202":"upload/a.jpg"})"}});
    }
    // The cases of one list of "我的任务".
    QJsonArray list(int type) {
        return api("Case/getMyCase",
                   {{"userId", kWorker}, {"type", type}, {"index", 0}, {"count", 100}})
            .value("retObj")
            .toObject()
            .value("caseList")
            .toArray();
    }
    static QJsonObject findIn(const QJsonArray& cases, const QString& instanceId) {
        for (const QJsonValue& entry : cases)
            if (entry.toObject().value("instanceId").toString() == instanceId)
                return entry.toObject();
        return {};
    }
    QJsonObject wallet() {
        return api("User/getWalletInfo", {{"userId", kWorker}}).value("retObj").toObject();
    }
    // The window starts well before the demo bill's newest entry, a day old when the wallet
    // was made, so that entry stays in it whichever second the request is made in.
    QJsonArray bill() {
        const QDateTime now = QDateTime::currentDateTime();
        return api("User/getMyCommList",
                   {{"userId", kWorker},
                    {"index", 0},
                    {"count", 20},
                    {"startTime", now.addDays(-2).toString("yyyy-MM-dd HH:mm:ss")},
                    {"endTime", now.addDays(1).toString("yyyy-MM-dd HH:mm:ss")}})
            .value("retObj")
            .toArray();
    }

    backend::Server devServer;
    QByteArray workerSession;
};

TEST_F(DemoCasesTest, EveryGrabGetsAFreshCaseWhoseSubmissionIsTakenAndListed) {
    // An odd task: the short form.
    const qint64 pid = 1001;
    const QString first = grab("Case/grabCase", pid);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(submit(first, pid).value("retCode").toVariant().toString(), "0");

    const QString again = grab("Case/onceAgain", pid);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_NE(again, first);
    // The new case's form starts without the submitted answers, and it may be submitted.
    const QJsonObject form =
        api("Case/getCaseJsons", {{"pid", pid}, {"instanceid", again}}).value("retObj").toObject();
    EXPECT_TRUE(form.value("caseJson").toString().isEmpty());
    EXPECT_EQ(submit(again, pid).value("retCode").toVariant().toString(), "0");

    const QJsonArray inReview = list(2);
    EXPECT_FALSE(findIn(inReview, first).isEmpty());
    EXPECT_FALSE(findIn(inReview, again).isEmpty());

    // A case given up frees its id for nobody: the next grab gets another.
    const QString third = grab("Case/grabCase", pid);
    ASSERT_FALSE(third.isEmpty());
    const QJsonObject giveUp =
        api("Case/undoCase", {{"pid", pid}, {"userId", kWorker}, {"Instanceid", third}});
    EXPECT_EQ(giveUp.value("retMsg").toString(), "弃单成功");
    const QString fourth = grab("Case/grabCase", pid);
    EXPECT_EQ(QSet<QString>({first, again, third, fourth}).size(), 4);
}

TEST_F(DemoCasesTest, CaseTimesAreWrittenInTheOneFormatOfTheCases) {
    const qint64 pid = 1015;
    const QString pass = grab("Case/grabCase", pid);
    submit(pass, pid);
    const QString fail = grab("Case/onceAgain", pid);
    submit(fail, pid);
    const QString format = "yyyy/MM/dd HH:mm:ss";
    const QJsonObject submitted = findIn(list(2), pass);
    EXPECT_TRUE(QDateTime::fromString(submitted.value("subTime").toString(), format).isValid())
        << qPrintable(submitted.value("subTime").toString());
    EXPECT_TRUE(QDateTime::fromString(submitted.value("deadLine").toString(), format).isValid());

    EXPECT_TRUE(review(pass, "pass").value("ok").toBool());
    EXPECT_TRUE(review(fail, "fail").value("ok").toBool());
    const QString passed = findIn(list(3), pass).value("completeTime").toString();
    const QString failed = findIn(list(4), fail).value("completeTime").toString();
    EXPECT_TRUE(QDateTime::fromString(passed, format).isValid()) << qPrintable(passed);
    EXPECT_TRUE(QDateTime::fromString(failed, format).isValid()) << qPrintable(failed);
}

TEST_F(DemoCasesTest, AGrabBeforeTheListsWereOpenedKeepsTheSeededCases) {
    const QString grabbed = grab("Case/grabCase", 1005);
    ASSERT_FALSE(grabbed.isEmpty());
    const QJsonArray toDo = list(1);
    EXPECT_FALSE(findIn(toDo, grabbed).isEmpty());
    // The seeded cases of every list are there besides it.
    EXPECT_GT(toDo.size(), 1);
    EXPECT_FALSE(list(2).isEmpty());
    EXPECT_FALSE(list(3).isEmpty());
    EXPECT_FALSE(list(4).isEmpty());
}

TEST_F(DemoCasesTest, TheReviewersPassPaysTheCommissionIntoTheWalletAndARefusalPaysNothing) {
    const qint64 pid = 1017;
    const qint64 before = wallet().value("feeMoney").toInteger();
    const int rowsBefore = int(bill().size());
    const QString refused = grab("Case/grabCase", pid);
    submit(refused, pid);
    EXPECT_TRUE(review(refused, "fail").value("ok").toBool());
    EXPECT_EQ(wallet().value("feeMoney").toInteger(), before);
    EXPECT_EQ(bill().size(), rowsBefore);

    const QString passed = grab("Case/grabCase", pid);
    submit(passed, pid);
    const QJsonObject entry = findIn(list(2), passed);
    const qint64 commission = entry.value("comm").toString().toLongLong();
    ASSERT_GT(commission, 0);
    EXPECT_TRUE(review(passed, "pass").value("ok").toBool());
    // The newest case of a list comes first in it.
    EXPECT_EQ(list(3).first().toObject().value("instanceId").toString(), passed);
    EXPECT_EQ(wallet().value("feeMoney").toInteger(), before + commission);
    const QJsonObject top = bill().first().toObject();
    EXPECT_EQ(top.value("money").toInteger(), commission);
    EXPECT_EQ(top.value("busiName").toString(), entry.value("busiName").toString());
    EXPECT_EQ(top.value("caseNbr").toString(), entry.value("caseNbr").toString());
    EXPECT_EQ(top.value("type").toString(), "任务佣金");
    // A second pass of the same case is refused and pays nothing more.
    EXPECT_FALSE(review(passed, "pass").value("ok").toBool());
    EXPECT_EQ(wallet().value("feeMoney").toInteger(), before + commission);
}

// The market's banner pictures keep their whole caption inside the picture, away from the
// edges that a banner cut to the screen's shape loses.
TEST_F(DemoCasesTest, BannerPicturesShowTheirWholeCaption) {
    for (int n = 1; n <= 4; ++n) {
        const Response picture = send("GET", QString("/market/banner/%1.svg").arg(n));
        QSvgRenderer svg(picture.body);
        ASSERT_TRUE(svg.isValid()) << n;
        QImage image(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == Qt::white) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "no caption on banner " << n;
        // The banner shows the middle of the picture: a tenth on either side may be cut.
        EXPECT_GT(left, image.width() / 10) << n;
        EXPECT_LT(right, image.width() * 9 / 10) << n;
    }
}

// The market lays its location title (28 high, centred 42 below the top, at most 261 wide) over
// the banner: no caption lies under it.
TEST_F(DemoCasesTest, BannerCaptionsLieClearOfTheMarketsLocationTitle) {
    const QSize banner(375, 146);
    const QRect title(375 / 2 - 261 / 2, 28, 261, 28);
    for (int n = 1; n <= 4; ++n) {
        const Response picture = send("GET", QString("/market/banner/%1.svg").arg(n));
        QSvgRenderer svg(picture.body);
        ASSERT_TRUE(svg.isValid()) << n;
        QImage image(banner, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        int caption = 0;
        int underTitle = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() > 200) {
                    ++caption;
                    if (title.contains(x, y)) ++underTitle;
                }
        EXPECT_GT(caption, 0) << n;
        EXPECT_EQ(underTitle, 0) << n;
    }
}
