// The address book's index letters for 5,000 contacts (Chinese names, a few Latin and
// accented ones), the first time in the process (what the first opening of the address book
// pays) and again, beside the first letters read from the pinyin-initials table alone
// (goal: 20 ms, the first time included).
// The address-book invitation screen on the same 5,000 contacts, kept in a vCard file: from
// its push to its list drawn (the book read and filed, one check per section answered by a
// local server on a thread of its own, one after another), beside the floor of those checks
// alone, the same requests sent one after another by a bare network manager, in turns (goal:
// 100 ms, the first screen of a list; and no stall of the GUI thread over 16 ms); and where
// the time goes: until the book is read and filed, then its checks, then the drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "StallMeter.h"
#include "backend/BackendServer.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/StringAWord.h"
#include "teams/ContactManager.h"
#include "teams/MobileViewController.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kContacts = 5000;

QList<AddressBook::Person> people() {
    const QStringList families = {"张", "王", "李", "赵", "陈", "刘", "杨", "黄", "周", "吴",
                                  "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                                  "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                                  "彭", "曾", "萧", "田", "董", "潘", "袁", "蔡", "蒋", "余"};
    const QStringList givens = {"伟", "静", "敏", "强", "磊",   "洋", "艳", "勇", "军",   "杰",
                                "娟", "涛", "明", "超", "秀英", "霞", "平", "刚", "桂英", "丹"};
    const QStringList latin = {"Alice", "Bob", "Émile", "Zoë", "mike", "Ølga"};
    QList<AddressBook::Person> list;
    for (int i = 0; i < kContacts; ++i) {
        AddressBook::Person person;
        if (i % 50 == 7) {
            person.givenName = latin[i % latin.size()];
        } else {
            person.familyName = families[i % families.size()];
            person.givenName = givens[(i / families.size()) % givens.size()];
        }
        person.phoneNumbers = {QString("1390000%1").arg(i, 4, 10, QChar('0'))};
        list.append(person);
    }
    return list;
}

double millisOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double firstTimeMs = 0;

// The people as a vCard file.
QByteArray vCards(const QList<AddressBook::Person>& list) {
    QByteArray text;
    for (const AddressBook::Person& person : list)
        text += "BEGIN:VCARD\nVERSION:3.0\nN:" + person.familyName.toUtf8() + ";" +
                person.givenName.toUtf8() +
                ";;;\nTEL;TYPE=CELL:" + person.phoneNumbers.value(0).toUtf8() + "\nEND:VCARD\n";
    return text;
}

// The back end of the checks on a thread of its own, so that none of its work counts as the
// screen's: every tenth number is in the team, every seventh invited.
class CheckServer {
public:
    CheckServer() : server_(new backend::Server()) {
        server_->setKeepsLog(false);
        server_->route("/API/Comp/GetInvitersFromContacts", [](const backend::Request& request) {
            QJsonArray states;
            for (const QString& mobile : request.json.value("mobiles").toString().split(',')) {
                const int n = mobile.right(4).toInt();
                states.append(QJsonObject{{"userName", ""},
                                          {"mobile", mobile},
                                          {"inviteState", n % 10 == 0  ? 1
                                                          : n % 7 == 0 ? 0
                                                                       : 2}});
            }
            return backend::Response::envelope(0, "", states);
        });
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            server_, [this] { server_->listenLocal(); }, Qt::BlockingQueuedConnection);
    }
    ~CheckServer() {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QString apiBase() const { return server_->baseUrl() + "API/"; }

private:
    QThread thread_;
    backend::Server* server_;
};

template <class Done>
bool turnUntil(Done done) {
    const auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::seconds(30)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ScreenRound {
    double shownMs = 0;
    double filedMs = 0;    // the book read and filed, its sections known
    double checkedMs = 0;  // the checks answered, the table made
    double stallMs = 0;
    double ownStallMs = 0;
    QList<QByteArray> bodies;  // the checks it sent, for the floor
};

// Pushes the screen in a fresh window and times it to its list drawn.
ScreenRound openInviteScreen() {
    ScreenRound round;
    auto* window = new Window();
    window->makeKeyAndVisible();
    auto* navigation = new NavigationController(new ViewController());
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    turnUntil([window] { return window->isVisible(); });
    QCoreApplication::processEvents();
    auto* screen = new MobileViewController();
    screen->setTeamID("301");
    screen->setMsgContent("快来加入团队 $linkUrl$");
    screen->setTargetURL("http://127.0.0.1/invite/team");
    StallMeter meter;
    meter.start();
    const auto start = Clock::now();
    navigation->pushViewController(screen, false);
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    turnUntil([&] {
        if (round.filedMs == 0 && !screen->keys().isEmpty()) round.filedMs = since();
        return screen->listTable() != nullptr;
    });
    round.checkedMs = since();
    window->render(&frame);
    round.shownMs = since();
    round.stallMs = meter.stop();
    round.ownStallMs = meter.longestOwn();
    for (const QString& letter : screen->keys()) {
        QStringList phones;
        for (const Contact& contact : screen->contactsDic().value(letter))
            phones.append(contact.phone);
        round.bodies.append(
            QJsonDocument(
                QJsonObject{{"compId", 301}, {"mobiles", phones.join(',')}, {"userId", 42}})
                .toJson(QJsonDocument::Compact));
    }
    delete window;
    QCoreApplication::processEvents();
    return round;
}

// The floor: the same checks sent one after another by a bare network manager.
double requestsAlone(const QString& apiBase, const QList<QByteArray>& bodies) {
    QNetworkAccessManager manager;
    const auto start = Clock::now();
    qsizetype next = 0;
    bool done = bodies.isEmpty();
    std::function<void()> send = [&] {
        QNetworkRequest request(QUrl(apiBase + "Comp/GetInvitersFromContacts"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, bodies.at(next));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            reply->deleteLater();
            QJsonDocument::fromJson(reply->readAll());
            if (++next == bodies.size())
                done = true;
            else
                send();
        });
    };
    if (!done) send();
    turnUntil([&done] { return done; });
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void inviteScreenAgainstItsRequests() {
    constexpr int kRounds = 7;
    QTemporaryDir home;
    Home::setPath(home.path());
    Singletons::resetAll();
    Screen::setSize(QSize(375, 667));
    const QString book = home.path() + "/contacts.vcf";
    QFile file(book);
    file.open(QIODevice::WriteOnly);
    file.write(vCards(people()));
    file.close();
    CheckServer server;
    qputenv("VANTIRO_CONTACTS", book.toUtf8());
    qputenv("VANTIRO_API_BASE_URL", server.apiBase().toUtf8());
    UserDefaults::standardUserDefaults().setObject("42", "userID");
    std::vector<double> shown, floor, stalls, ownStalls, ratios, filed, checking, drawing;
    qsizetype checks = 0;
    for (int i = 0; i < kRounds; ++i) {
        const ScreenRound round = openInviteScreen();
        shown.push_back(round.shownMs);
        filed.push_back(round.filedMs);
        checking.push_back(round.checkedMs - round.filedMs);
        drawing.push_back(round.shownMs - round.checkedMs);
        stalls.push_back(round.stallMs);
        ownStalls.push_back(round.ownStallMs);
        floor.push_back(requestsAlone(server.apiBase(), round.bodies));
        checks = round.bodies.size();
        ratios.push_back(shown.back() / floor.back());
    }
    std::printf(
        "invitation screen, %d contacts: list drawn after %.1f ms (goal 100), its %lld checks "
        "alone %.1f ms: %.2fx (the book read and filed after %.1f ms, then the checks %.1f ms, "
        "the list drawn %.1f ms); longest stall %.1f ms, %.1f ms less waiting for a processor "
        "(goal 16); medians of %d rounds\n",
        kContacts, medianOf(shown), static_cast<long long>(checks), medianOf(floor),
        medianOf(ratios), medianOf(filed), medianOf(checking), medianOf(drawing), medianOf(stalls),
        medianOf(ownStalls), kRounds);
}

void BM_IndexLettersAgain(benchmark::State& state) {
    const ContactManager manager(people());
    for (auto _ : state) benchmark::DoNotOptimize(manager.contactsWithGroup());
}
BENCHMARK(BM_IndexLettersAgain)->Unit(benchmark::kMillisecond);

void BM_TableLettersAlone(benchmark::State& state) {
    const QList<AddressBook::Person> list = people();
    for (auto _ : state)
        for (const AddressBook::Person& person : list)
            benchmark::DoNotOptimize(
                stringAWord::AWordOfString(person.familyName + person.givenName));
}
BENCHMARK(BM_TableLettersAlone)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ContactManager manager(people());
    firstTimeMs = millisOf([&manager] { benchmark::DoNotOptimize(manager.contactsWithGroup()); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("index letters of %d contacts, the first time in the process: %.2f ms (goal 20)\n",
                kContacts, firstTimeMs);
    inviteScreenAgainstItsRequests();
    return 0;
}
