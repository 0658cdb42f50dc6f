// The customer-service chat room under load, against the chat service on 127.0.0.1, each
// figure beside its floor measured in the same run:
// - an older page (ten rows pulled in at the top, drawn) and one arriving message (the
//   longest stall of the GUI thread from the service's push until the row is drawn), with
//   100 and with 10,000 rows loaded: the 100-row figures are the floor (goal: the same
//   cost, a ratio near 1);
// - scrolling 10,000 rows from top to bottom, one drawn frame per step: the 99th
//   percentile per frame (goal within 4 ms) beside the same frames of an empty room;
// - a burst of 1,000 arriving messages: the time until the room shows the last, beside the
//   time the kit takes to store them with no room open, and the longest GUI-thread stall;
// - peak memory of a process whose room shows 50 own 12-megapixel photos, beside one that
//   shows the empty room (goal within 1.5x);
// - a text of 1, 4 and 15 MB arriving: the time until its row shows it whole, and the
//   longest GUI-thread stall meanwhile (its layout takes a worker); then the same with the
//   room opened again, the text on its newest page and on the page pulled down before it
//   (goal: no stall over 16 ms);
// - sending a 12-megapixel picture, a 10 MB file and a 60-second recording: the longest
//   GUI-thread stall from the tap until the row shows, beside sending a text (goal: no
//   stall over 16 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "StallMeter.h"
#include "backend/ChatService.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/input/KFChatRoomInputView.h"
#include "kits/ChatKit.h"
#include "kits/ChatMessageStore.h"
#include "platform/Animations.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshHeader.h"
#include "platform/RepeatingTimer.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "platform/TableView.h"
#include "platform/Window.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr char kUser[] = "42";
// A quick fling: each frame brings about four new rows.
constexpr int kScrollStep = 300;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Turns the event loop until `done` holds (at most a minute); false on time-out.
template <class Condition>
bool waitFor(Condition done) {
    const auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::seconds(60)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Texts of many lengths, a link among them, as a conversation has them.
QString textNumber(int i) {
    QString text = QString("消息 %1 ").arg(i);
    text += QString("这是一段客服对话的内容").repeated(1 + i % 9);
    if (i % 5 == 0) text += " 详见 www.example.com/help";
    return text;
}

// Writes `count` records straight into the user's store before the kit opens it.
void seedStore(int count, const std::function<QStringList(int)>& fields) {
    const QString path = Home::path() + "/Library/ChatKit/" + kUser + "/messages.sqlite";
    {
        ChatMessageStore schema;
        schema.open(path);
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO messages (id, text, kind, createTime, direction, sendStatus)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const QStringList values = fields(i);
        for (int column = 0; column < values.size(); ++column) {
            const QByteArray utf8 = values[column].toUtf8();
            sqlite3_bind_text(insert, column + 1, utf8.constData(), int(utf8.size()),
                              SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void seedTexts(int count) {
    seedStore(count, [](int i) {
        return QStringList{QString("seed-%1").arg(i),
                           textNumber(i),
                           "text",
                           QString::number(1700000000000 + qint64(i) * 100000),
                           i % 3 ? "1" : "0",
                           "0"};
    });
}

// The chat service on a thread of its own, so that none of its work counts as the app's.
class ServiceThread {
public:
    ServiceThread() : service_(new backend::ChatService()) {
        service_->setKeepsLog(false);
        service_->setRobotAnswers(false);
        service_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            service_, [this] { service_->listenLocal(); }, Qt::BlockingQueuedConnection);
    }
    ~ServiceThread() {
        QMetaObject::invokeMethod(
            service_, [this] { delete service_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QString url() const { return service_->url(); }
    void pushMessage(const QJsonObject& message) {
        QMetaObject::invokeMethod(
            service_, [service = service_, message] { service->pushMessage(message); },
            Qt::QueuedConnection);
    }

private:
    QThread thread_;
    backend::ChatService* service_;
};

// A signed-in user in a fresh home, with the chat room pushed in a phone-sized window.
class Session {
public:
    Session() {
        Home::setPath(home_.path());
        Singletons::resetAll();
        qputenv("VANTIRO_CHAT_URL", chat_.url().toUtf8());
    }
    ~Session() {
        delete window_;
        Singletons::resetAll();
        QCoreApplication::processEvents();
    }
    ServiceThread& chat() { return chat_; }

    bool signIn() {
        bool answered = false;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            &observer, ChatKit::kLoginSucceed, [&](const Notification&) { answered = true; });
        ChatKit::sharedInstance()->registerUser("bench", "小王", kUser);
        return waitFor([&] { return answered; });
    }

    KFChatRoomViewController* open() {
        window_ = new Window();
        window_->makeKeyAndVisible();
        nav_ = new NavigationController(new ViewController());
        window_->setRootViewController(nav_);
        return pushRoom();
    }
    // Leaves the room: it goes once its stack lets it go, as the app's event loop deletes it
    // on its next turn (an event loop turned by hand leaves deferred deletions pending).
    void leave() {
        nav_->popViewController(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Leaves the room and opens it anew on the same stack.
    KFChatRoomViewController* reopen() {
        leave();
        return pushRoom();
    }
    KFChatRoomViewController* room() const { return room_; }
    // Opens a room on top of the stack and draws its first frame.
    KFChatRoomViewController* pushRoom() {
        room_ = new KFChatRoomViewController();
        room_->setIsPush(true);
        nav_->pushViewController(room_, false);
        waitFor([&] { return room_->view()->isVisible(); });
        renderFrame();
        return room_;
    }

    // Pulls older pages until `rows` are loaded.
    void loadRows(int rows) {
        RefreshHeader* header = room_->chatTableView()->refreshHeader();
        while (room_->dataNum() < rows) header->beginRefreshing();
        QCoreApplication::processEvents();
    }

    // One frame: the event loop turns, then the room is drawn.
    void renderFrame() {
        QCoreApplication::processEvents();
        QWidget* view = room_->view();
        if (frame_.size() != view->size())
            frame_ = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&frame_);
    }

private:
    QTemporaryDir home_;
    ServiceThread chat_;
    Window* window_ = nullptr;
    NavigationController* nav_ = nullptr;
    KFChatRoomViewController* room_ = nullptr;
    QImage frame_;
};

struct RoomFigures {
    double olderPageMs = 0;
    double arrivalStallMs = 0;
    double arrivalOwnMs = 0;
};
std::map<int, RoomFigures>& figures() {
    static std::map<int, RoomFigures> value;
    return value;
}

double p99Of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

struct Frames {
    std::vector<double> wall;
    std::vector<double> own;
};

// Frames of the room scrolled from top to bottom.
Frames scroll(Session& session) {
    TableView* table = session.room()->chatTableView();
    table->setContentOffset(QPointF(0, 0));
    session.renderFrame();
    Frames frames;
    const qreal bottom = table->maximumContentOffset().y();
    for (qreal y = 0; y <= bottom; y += kScrollStep) {
        const auto start = Clock::now();
        const double queued = queuedMillis();
        table->setContentOffset(QPointF(0, y));
        session.renderFrame();
        frames.wall.push_back(millisSince(start));
        frames.own.push_back(frames.wall.back() - (queuedMillis() - queued));
    }
    return frames;
}

void BM_OlderPageAndArrival(benchmark::State& state) {
    const int rows = int(state.range(0));
    constexpr int kPages = 20;
    constexpr int kArrivals = 30;
    for (auto _ : state) {
        Session session;
        seedTexts(rows + kPages * 10 + 10);
        if (!session.signIn()) {
            state.SkipWithError("no sign-in");
            return;
        }
        KFChatRoomViewController* room = session.open();
        session.loadRows(rows);
        session.renderFrame();

        std::vector<double> arrivals;
        std::vector<double> arrivalsOwn;
        StallMeter meter;
        for (int i = 0; i < kArrivals; ++i) {
            const QString text = QString("新消息 %1").arg(i);
            meter.start();
            session.chat().pushMessage({{"kind", "text"}, {"text", text}});
            waitFor([&] { return room->dataArray().first().text == text; });
            session.renderFrame();
            arrivals.push_back(meter.stop());
            arrivalsOwn.push_back(meter.longestOwn());
        }
        std::vector<double> pages;
        RefreshHeader* header = room->chatTableView()->refreshHeader();
        for (int i = 0; i < kPages; ++i) {
            room->chatTableView()->setContentOffset(QPointF(0, 0));
            session.renderFrame();
            const auto start = Clock::now();
            header->beginRefreshing();
            session.renderFrame();
            pages.push_back(millisSince(start));
        }
        RoomFigures& f = figures()[rows];
        f.olderPageMs = medianOf(pages);
        f.arrivalStallMs = medianOf(arrivals);
        f.arrivalOwnMs = medianOf(arrivalsOwn);
        state.counters["older_page_ms"] = f.olderPageMs;
        state.counters["arrival_stall_ms"] = f.arrivalStallMs;
        const RoomFigures& floor = figures().begin()->second;
        std::printf(
            "%d rows loaded: an older page %.2f ms, an arriving message's longest stall %.2f "
            "ms (%.2f ms less waiting for a processor); against %d rows %.2fx, %.2fx and %.2fx "
            "(goal: the same)\n",
            rows, f.olderPageMs, f.arrivalStallMs, f.arrivalOwnMs, figures().begin()->first,
            f.olderPageMs / floor.olderPageMs, f.arrivalStallMs / floor.arrivalStallMs,
            f.arrivalOwnMs / floor.arrivalOwnMs);

        if (rows >= 10000) {
            const Frames frames = scroll(session);
            Session empty;
            empty.signIn();
            empty.open();
            Frames bare;
            for (size_t i = 0; i < frames.wall.size(); ++i) {
                const auto start = Clock::now();
                const double queued = queuedMillis();
                empty.renderFrame();
                bare.wall.push_back(millisSince(start));
                bare.own.push_back(bare.wall.back() - (queuedMillis() - queued));
            }
            const double p99 = p99Of(frames.wall);
            const double ownP99 = p99Of(frames.own);
            state.counters["scroll_p99_ms"] = p99;
            state.counters["scroll_own_p99_ms"] = ownP99;
            std::printf(
                "scrolling %d rows: %zu frames, median %.2f ms, 99th percentile %.2f ms, less "
                "waiting for a processor %.2f ms (goal within 4 ms); empty room %.2f and %.2f "
                "ms: %.1fx and %.1fx\n",
                rows, frames.wall.size(), medianOf(frames.wall), p99, ownP99, p99Of(bare.wall),
                p99Of(bare.own), p99 / p99Of(bare.wall), ownP99 / p99Of(bare.own));
        }
    }
}

void BM_BurstOfArrivals(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        Session session;
        if (!session.signIn()) {
            state.SkipWithError("no sign-in");
            return;
        }
        ChatKit* kit = ChatKit::sharedInstance();
        // The floor: the kit stores the burst with no room open.
        quint64 revision = kit->storeRevision();
        auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            session.chat().pushMessage({{"kind", "text"}, {"text", textNumber(i)}});
        waitFor([&] { return kit->storeRevision() >= revision + quint64(count); });
        const double stored = millisSince(start);

        KFChatRoomViewController* room = session.open();
        revision = kit->storeRevision();
        StallMeter meter;
        meter.start();
        start = Clock::now();
        const QString last = QString("最后一条 %1").arg(count);
        for (int i = 0; i < count - 1; ++i)
            session.chat().pushMessage({{"kind", "text"}, {"text", textNumber(i)}});
        session.chat().pushMessage({{"kind", "text"}, {"text", last}});
        waitFor(
            [&] { return !room->dataArray().isEmpty() && room->dataArray().first().text == last; });
        session.renderFrame();
        const double shown = millisSince(start);
        const double stall = meter.stop();
        state.counters["shown_ms"] = shown;
        state.counters["stall_ms"] = stall;
        state.counters["stall_own_ms"] = meter.longestOwn();
        std::printf(
            "a burst of %d arriving messages: shown after %.0f ms, stored without a room in %.0f "
            "ms: %.2fx; longest GUI-thread stall %.1f ms, %.1f ms less waiting for a processor "
            "(goal within 16 ms)\n",
            count, shown, stored, shown / stored, stall, meter.longestOwn());
    }
}

// A 12-megapixel photo as a camera writes it.
QImage cameraPhoto(const QColor& from, const QColor& to) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(photo.rect(), gradient);
    painter.setPen(QPen(Qt::white, 9));
    for (int x = 0; x < 4000; x += 97) painter.drawLine(x, 0, 4000 - x, 3000);
    return photo;
}

void BM_LongText(benchmark::State& state) {
    const qsizetype bytes = state.range(0);
    for (auto _ : state) {
        Session session;
        if (!session.signIn()) {
            state.SkipWithError("no sign-in");
            return;
        }
        KFChatRoomViewController* room = session.open();
        session.chat().pushMessage({{"kind", "text"}, {"text", "你好"}});
        waitFor([&] { return !room->dataArray().isEmpty(); });
        // The floor: the room opened again with a short text only.
        StallMeter meter;
        meter.start();
        room = session.reopen();
        waitFor([&] { return room->chatTableView()->numberOfRowsInSection(0) == 1; });
        session.renderFrame();
        const double floorStall = meter.stop();
        const double floorOwn = meter.longestOwn();
        state.counters["reopen_floor_stall_ms"] = floorStall;
        // Lines of letters, links and Chinese, `bytes` long in UTF-8.
        QString text;
        text.reserve(bytes);
        for (qsizetype i = 0, size = 0; size < bytes - 100; ++i) {
            const QString line =
                QString("第%1行 www.example.com/%1 abcdefghij klmnopqrst\n").arg(i);
            text += line;
            size += line.size() + 4;
        }
        // Does `act` (which gives the table), then waits until the text's row, the second
        // of `rows`, shows it whole: the time it took and the longest stalls meanwhile.
        struct Shown {
            double ms = 0, stall = 0, own = 0;
        };
        const auto shownWhole = [&](const auto& act, int rows) {
            meter.start();
            const auto start = Clock::now();
            TableView* table = act();
            waitFor([&] {
                return table->numberOfRowsInSection(0) == rows &&
                       table->rectForRowAtIndexPath({0, 1}).height() > 1000;
            });
            session.renderFrame();
            Shown shown;
            shown.ms = millisSince(start);
            shown.stall = meter.stop();
            shown.own = meter.longestOwn();
            return shown;
        };
        const QJsonObject message{{"kind", "text"}, {"text", text}};
        const Shown arrived = shownWhole(
            [&] {
                session.chat().pushMessage(message);
                return room->chatTableView();
            },
            2);
        state.counters["shown_ms"] = arrived.ms;
        state.counters["stall_ms"] = arrived.stall;
        std::printf(
            "a text of %.1f MB: shown whole after %.0f ms, longest GUI-thread stall %.1f ms, "
            "%.1f ms less waiting for a processor (goal within 16 ms)\n",
            double(text.toUtf8().size()) / 1e6, arrived.ms, arrived.stall, arrived.own);

        // The room opened again with the text among its newest records.
        const Shown again = shownWhole([&] { return session.reopen()->chatTableView(); }, 2);
        state.counters["reopen_ms"] = again.ms;
        state.counters["reopen_stall_ms"] = again.stall;
        std::printf(
            "  the room opened again: shown whole after %.0f ms, longest GUI-thread stall %.1f "
            "ms, %.1f ms less waiting for a processor (with a short text only: %.1f and %.1f "
            "ms)\n",
            again.ms, again.stall, again.own, floorStall, floorOwn);

        // The room opened again with the text on the page before its newest, pulled down.
        const int newest = KFChatRoomViewController::kFirstCount;
        for (int i = 0; i < newest; ++i)
            session.chat().pushMessage({{"kind", "text"}, {"text", QString("新消息 %1").arg(i)}});
        const QString last = QString("新消息 %1").arg(newest - 1);
        waitFor([&] { return session.room()->dataArray().value(0).text == last; });
        TableView* reopened = session.reopen()->chatTableView();
        const Shown older = shownWhole(
            [&] {
                reopened->refreshHeader()->beginRefreshing();
                return reopened;
            },
            newest + 2);
        state.counters["older_page_ms"] = older.ms;
        state.counters["older_page_stall_ms"] = older.stall;
        std::printf(
            "  its page pulled down in the room opened again: shown whole after %.0f ms, "
            "longest GUI-thread stall %.1f ms, %.1f ms less waiting for a processor\n",
            older.ms, older.stall, older.own);
    }
}

struct Stall {
    double wall = 0;
    double own = 0;
};

// Sends through `send` and returns the longest GUI-thread stall until `shown` holds.
template <class Send, class Shown>
Stall stallOfSend(Session& session, Send send, Shown shown) {
    StallMeter meter;
    meter.start();
    send();
    waitFor(shown);
    session.renderFrame();
    const double wall = meter.stop();
    return {wall, meter.longestOwn()};
}

// A 16-bit stereo PCM WAVE tone of `seconds` at 8000 Hz, as the microphone stand-in reads.
bool writeTone(const QString& path, double seconds) {
    constexpr int kRate = 8000;
    constexpr int kChannels = 2;
    const int frames = int(seconds * kRate);
    QByteArray data(frames * kChannels * 2, Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(data.data());
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = qint16(8000 * std::sin(2 * M_PI * 440 * i / kRate));
    QByteArray header;
    auto put32 = [&header](quint32 v) { header.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&header](quint16 v) { header.append(reinterpret_cast<const char*>(&v), 2); };
    header.append("RIFF");
    put32(quint32(36 + data.size()));
    header.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(kChannels);
    put32(kRate);
    put32(kRate * kChannels * 2);
    put16(kChannels * 2);
    put16(16);
    header.append("data");
    put32(quint32(data.size()));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(header + data) == header.size() + data.size();
}

void BM_SendingStalls(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        if (!session.signIn()) {
            state.SkipWithError("no sign-in");
            return;
        }
        KFChatRoomViewController* room = session.open();
        ChatKit* kit = ChatKit::sharedInstance();
        const auto newestIs = [room](const QString& kind) {
            return [room, kind] {
                return !room->dataArray().isEmpty() && room->dataArray().first().kind == kind &&
                       room->dataArray().first().sendStatus == "0";
            };
        };
        const Stall text = stallOfSend(
            session, [kit] { kit->sendText("你好", {}, {}); }, newestIs("text"));

        const QImage photo = cameraPhoto(QColor(30, 120, 200), QColor(240, 180, 60));
        const Stall picture = stallOfSend(
            session, [kit, photo] { kit->sendImage(photo, {}, {}); }, newestIs("image"));

        QFile big(Home::documents() + "/big.bin");
        big.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 10; ++i) big.write(block);
        big.close();
        const Stall file = stallOfSend(
            session, [room] { room->sendFileMessageWithName("big.bin", "10 MB", "big.bin"); },
            newestIs("file"));

        // Sixty seconds held on the talk button, on a clock the bench moves.
        const QString tone = Home::path() + "/mic.wav";
        writeTone(tone, 3.0);
        qputenv("VANTIRO_MIC_SOURCE", tone.toUtf8());
        RepeatingTimer::setClockControlled(true);
        QPushButton* voice = room->chatInputView()->voiceButton();
        voice->click();
        QPushButton* hold = room->chatInputView()->RecordBtn();
        const QPointF center = QRectF(hold->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, center, hold->mapToGlobal(center),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hold, &press);
        RepeatingTimer::advanceClock(59.5);
        const Stall recording = stallOfSend(
            session,
            [hold, center] {
                QMouseEvent release(QEvent::MouseButtonRelease, center, hold->mapToGlobal(center),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(hold, &release);
            },
            newestIs("voice"));
        RepeatingTimer::setClockControlled(false);
        qunsetenv("VANTIRO_MIC_SOURCE");

        state.counters["text_ms"] = text.wall;
        state.counters["picture_ms"] = picture.wall;
        state.counters["file_ms"] = file.wall;
        state.counters["recording_ms"] = recording.wall;
        std::printf(
            "longest GUI-thread stall while sending, and less waiting for a processor (goal "
            "within 16 ms): a 12-megapixel picture %.1f / %.1f ms, a 10 MB file %.1f / %.1f ms, a "
            "60-second recording %.1f / %.1f ms; a text %.1f / %.1f ms\n",
            picture.wall, picture.own, file.wall, file.own, recording.wall, recording.own,
            text.wall, text.own);
    }
}

// Opening the room again and again on a conversation of 100 texts: the longest GUI-thread
// stall of each open, from the push until its first frame is drawn (goal: none over 16 ms);
// the room left before has gone.
void BM_Opening(benchmark::State& state) {
    const int opens = int(state.range(0));
    for (auto _ : state) {
        Session session;
        seedTexts(100);
        if (!session.signIn()) {
            state.SkipWithError("no sign-in");
            return;
        }
        session.open();
        std::vector<double> walls;
        std::vector<double> owns;
        StallMeter meter;
        for (int i = 0; i < opens; ++i) {
            session.leave();
            meter.start();
            KFChatRoomViewController* room = session.pushRoom();
            waitFor([room] { return room->chatTableView()->numberOfRowsInSection(0) > 0; });
            session.renderFrame();
            walls.push_back(meter.stop());
            owns.push_back(meter.longestOwn());
        }
        const auto over = [](const std::vector<double>& values) {
            return std::count_if(values.begin(), values.end(), [](double v) { return v > 16; });
        };
        state.counters["open_median_ms"] = medianOf(owns);
        state.counters["open_worst_ms"] = *std::max_element(owns.begin(), owns.end());
        std::printf(
            "opening the room %d times: longest stall median %.1f ms, worst %.1f ms, over 16 ms "
            "%td times; less waiting for a processor median %.1f ms, worst %.1f ms, over 16 ms "
            "%td times (goal: none)\n",
            opens, medianOf(walls), *std::max_element(walls.begin(), walls.end()), over(walls),
            medianOf(owns), *std::max_element(owns.begin(), owns.end()), over(owns));
    }
}

// Peak memory (kB) of this process after showing the room, with 50 copies of the photo
// file `photo` (none when empty); run in a process of its own.
int memoryRun(const QString& photo) {
    Session session;
    if (!photo.isEmpty()) {
        constexpr int kPhotos = 50;
        QDir().mkpath(Home::documents());
        for (int i = 0; i < kPhotos; ++i)
            QFile::copy(photo, Home::documents() + QString("/photo-%1.jpg").arg(i));
        seedStore(kPhotos, [](int i) {
            return QStringList{QString("photo-%1").arg(i),
                               QString("photo-%1.jpg").arg(i),
                               "image",
                               QString::number(1700000000000 + qint64(i) * 1000),
                               "0",
                               "0"};
        });
    }
    if (!session.signIn()) return 1;
    session.open();
    session.loadRows(50);
    // Every row is shown once, and each picture has its time to arrive.
    TableView* table = session.room()->chatTableView();
    const qreal bottom = table->maximumContentOffset().y();
    for (qreal y = bottom;; y -= kScrollStep / 2) {
        table->setContentOffset(QPointF(0, std::max<qreal>(0, y)));
        const auto start = Clock::now();
        while (millisSince(start) < 150) session.renderFrame();
        if (y <= 0) break;
    }
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.mid(6).trimmed().split(' ')[0].constData());
    return 0;
}

void BM_PeakMemoryWithOwnPhotos(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    const QString photo = folder.path() + "/photo.jpg";
    cameraPhoto(QColor(200, 60, 90), QColor(40, 200, 160)).save(photo, "JPEG", 90);
    const auto peak = [&self](const QStringList& arguments) {
        QProcess run;
        run.start(self, QStringList{"--memory"} + arguments);
        run.waitForFinished(300000);
        return run.readAllStandardOutput().trimmed().toDouble();
    };
    for (auto _ : state) {
        const double empty = peak({});
        const double photos = peak({photo});
        state.counters["empty_mib"] = empty / 1024;
        state.counters["photos_mib"] = photos / 1024;
        std::printf(
            "peak memory showing 50 own 12-megapixel photos %.0f MiB, the empty room %.0f MiB: "
            "%.2fx (goal within 1.5x)\n",
            photos / 1024, empty / 1024, photos / empty);
    }
}

BENCHMARK(BM_OlderPageAndArrival)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BurstOfArrivals)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongText)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Arg(15000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Opening)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SendingStalls)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryWithOwnPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    Animations::setEnabled(false);
    Screen::setSize(QSize(375, 667));
    if (argc >= 2 && QByteArray(argv[1]) == "--memory")
        return memoryRun(argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
