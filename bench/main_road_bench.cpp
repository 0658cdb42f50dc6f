// The app's main road against the dev back end, walked by taps and keys as a user walks it, in
// a fresh home each time: the guide's 登录, the sign-in (its tap until the tab bar takes the
// window), the market's first rows, a task of the full form opened, grabbed, its work-order
// form opened, its required answers given (a name typed, a kind chosen, a date, the door photo
// taken with the camera), and the form submitted to its result. For each step, from the tap
// until what it leads to shows and is drawn (a tenth of a second more): the longest time the
// GUI thread goes without turning its event loop, on the wall's clock, less the time it waited
// for a processor (its own, StallMeter; goal: 16 ms a step), and the most processor time it
// used between two turns (its work alone, whatever the machine's load). The first row is the
// floor: an empty screen pushed onto the same stack in the same walk. The road is walked three
// times, each walk in a process of its own (a user's run starts with no picture made, no glyph
// drawn and no font loaded) against a dev back end of its own started anew; each step's median,
// lowest and highest own stall are given.
//   main_road_bench [walks]     (default 3)
//   main_road_bench --walk      (one walk here, a line per step)
// Under callgrind (--separate-threads=yes), `MAIN_ROAD_PROFILE=<step name, or "all">
// main_road_bench --walk` dumps the heaviest turn of the step, on the GUI thread's own clock,
// the dump named after the step.
#include <valgrind/callgrind.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DevBackEnd.h"
#include "StallMeter.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "market/HomeOrderCell.h"
#include "market/HomeViewController.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/Application.h"
#include "platform/FontConfiguration.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Singletons.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/QWDatePicker.h"
#include "shell/GuiderViewController.h"
#include "shell/VTTabbarController.h"
#include "taskdetail/OrderDetailViewController.h"

namespace {
using Clock = std::chrono::steady_clock;

// The demo account of the dev back end.
constexpr const char* kAccount = "13800138000";
constexpr const char* kPassword = "vantiro123";

// What a step's wait may take at most before the walk gives up.
constexpr auto kStepLimit = std::chrono::seconds(30);

// Under callgrind: the step whose heaviest turn is dumped (MAIN_ROAD_PROFILE), its name, and
// the most processor time one of its turns has taken so far.
struct Profile {
    bool on = false;
    QByteArray step;
    double heaviest = 0;
};
Profile& profile() {
    static Profile value;
    return value;
}

// Runs one turn's work; under the profile, a turn heavier than any before it in the step is
// dumped alone (the last dump of a step is its heaviest turn, on the GUI thread's own clock).
void profiledTurn(const std::function<void()>& work) {
    Profile& p = profile();
    if (!p.on) {
        work();
        return;
    }
    CALLGRIND_ZERO_STATS;
    const double start = busyMillis();
    work();
    const double used = busyMillis() - start;
    if (used <= p.heaviest) return;
    p.heaviest = used;
    CALLGRIND_DUMP_STATS_AT((p.step + " " + QByteArray::number(used)).constData());
}

// One turn of the loop as the app's event loop gives it, deferred deletions included; under
// the profile a single pass, as one stall is.
void turn() {
    profiledTurn([] {
        if (profile().on)
            QCoreApplication::processEvents();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// Turns the loop until `done` holds; false when it never did.
bool waitFor(const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > kStepLimit) return false;
        turn();
    }
    return true;
}

// Turns the loop for `time`.
void settle(std::chrono::milliseconds time) {
    const auto start = Clock::now();
    while (Clock::now() - start < time) turn();
}

bool shown(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isHidden()) return false;
    return widget != nullptr;
}

// The last shown button under `root` with the text.
QAbstractButton* buttonWithText(QWidget* root, const QString& text) {
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (shown(button) && button->text() == text) found = button;
    return found;
}

// Turns the loop until `view` stands still in its window (a sheet or a panel slides in).
void standStill(QWidget* view) {
    QRect last;
    for (int still = 0; still < 3;) {
        settle(std::chrono::milliseconds(20));
        const QRect now(view->mapTo(view->window(), QPoint(0, 0)), view->size());
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

// A finger on the window at the middle of `view`: whatever lies on top there takes it.
void tap(QWidget* view) {
    QWidget* window = view->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      view->mapTo(window, view->rect().center()));
}
void tapAt(QWidget* window, const QPoint& point) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

// Keys as a phone keyboard gives them: ASCII key by key, anything else through the input
// method.
void type(QWidget* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) edit->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(field, &commit);
        }
    }
}

struct Stall {
    double wall = 0;  // longest gap between two turns of the event loop, ms
    double own = 0;   // the same less the time the thread waited for a processor, ms
    double busy = 0;  // the most processor time the thread used between two turns, ms
};

// The steps of one walk, in order, each its longest stall.
using Walk = std::vector<std::pair<std::string, Stall>>;

// Runs `action`, then turns the loop until `done` holds: the longest stall from the action on.
class Steps {
public:
    explicit Steps(Walk& walk) : walk_(walk) {}
    bool step(const std::string& name, const std::function<void()>& action,
              const std::function<bool()>& done) {
        const QString profiled = qEnvironmentVariable("MAIN_ROAD_PROFILE");
        profile() = {profiled == "all" || profiled == QString::fromStdString(name),
                     QByteArray::fromStdString(name), 0};
        StallMeter meter;
        meter.start();
        profiledTurn(action);
        const bool reached = waitFor(done);
        // What it showed is drawn in the turns after it.
        settle(std::chrono::milliseconds(100));
        profile().on = false;
        Stall stall;
        stall.wall = meter.stop();
        stall.own = meter.longestOwn();
        stall.busy = meter.longestBusy();
        add(name, stall);
        if (!reached) std::fprintf(stderr, "the walk stopped at: %s\n", name.c_str());
        return reached;
    }

    // A tap on what `target` finds, once it shows and stands still, as the step's action.
    bool tapStep(const std::string& name, const std::function<QWidget*()>& target,
                 const std::function<bool()>& done) {
        QWidget* view = nullptr;
        if (!waitFor([&] { return (view = target()) != nullptr; })) return false;
        standStill(view);
        return step(
            name, [view] { tap(view); }, done);
    }

private:
    // A step met again in the walk (a second tap of the same kind) keeps its worst.
    void add(const std::string& name, const Stall& stall) {
        for (auto& [kept, worst] : walk_)
            if (kept == name) {
                worst.wall = std::max(worst.wall, stall.wall);
                worst.own = std::max(worst.own, stall.own);
                worst.busy = std::max(worst.busy, stall.busy);
                return;
            }
        walk_.emplace_back(name, stall);
    }
    Walk& walk_;
};

const char* const kFloor = "floor: an empty screen pushed";

// An empty screen pushed onto `stack` until it shows, then taken off again.
bool floorStep(Steps& steps, NavigationController* stack) {
    auto* empty = new ViewController();
    const bool reached = steps.step(
        kFloor, [&] { stack->pushViewController(empty, true); },
        [&] { return stack->topViewController() == empty && shown(empty->view()); });
    stack->popViewController(false);
    waitFor([] { return true; });
    return reached;
}

// The market's row of a task with the full form (an even id) that the device's position
// allows, scrolled to the middle of the screen.
HomeOrderCell* fullFormRow(QWidget* window, TableView* market) {
    const auto candidate = [window]() -> HomeOrderCell* {
        for (HomeOrderCell* cell : window->findChildren<HomeOrderCell*>())
            if (shown(cell) && !cell->pnameLabel()->text().isEmpty() &&
                cell->orderModel().pid % 2 == 0 && cell->orderModel().inside == 1 &&
                cell->orderModel().isStop == 0)
                return cell;
        return nullptr;
    };
    HomeOrderCell* row = candidate();
    for (int step = 1; !row && step < 40; ++step) {
        market->setContentOffset(QPointF(0, step * 200));
        waitFor([] { return true; });
        row = candidate();
    }
    if (!row) return nullptr;
    const std::optional<IndexPath> path = market->indexPathForCell(row);
    if (!path) return nullptr;
    market->scrollToRowAtIndexPath(*path, TableView::ScrollPositionMiddle, false);
    for (int i = 0; i < 3; ++i) turn();
    return qobject_cast<HomeOrderCell*>(market->cellForRowAtIndexPath(*path));
}

// The form's widget of the id, scrolled to stand under the navigation bar.
WidgetView* widgetOf(OrderTableViewController* form, const QString& id) {
    auto* view = form->scrollView()->contentView()->findChild<WidgetView*>("widget_" + id);
    form->scrollView()->setContentOffset(QPointF(0, view->geometry().top()));
    for (int i = 0; i < 3; ++i) turn();
    return view;
}

// Lets the app's requests and timers of the step before settle, as a user reads the screen.
void pause() {
    settle(std::chrono::milliseconds(300));
}

// One walk of the road in a fresh home against a fresh dev back end.
bool walkOnce(Walk& walk) {
    DevBackEnd backEnd;
    if (!backEnd.start()) {
        std::fprintf(stderr, "the dev back end did not start\n");
        return false;
    }
    const QByteArray host = backEnd.host().toUtf8();
    qputenv("VANTIRO_API_BASE_URL", backEnd.apiBase().toUtf8());
    qputenv("VANTIRO_IMAGE_BASE_URL", host + "images/");
    qputenv("VANTIRO_WEB_BASE_URL", host);
    qputenv("VANTIRO_MAP_BASE_URL", host + "map/");
    qputenv("VANTIRO_STORAGE_ENDPOINT", host + "storage/");
    QTemporaryDir home;
    Home::setPath(home.path());
    Singletons::resetAll();
    // The device stands in Beijing; its camera sees a plain picture.
    qputenv("VANTIRO_LOCATION", "39.915,116.404");
    const QString camera = home.path() + "/camera.png";
    QImage seen(600, 800, QImage::Format_RGB32);
    seen.fill(QColor(0, 0, 255));
    seen.save(camera);
    qputenv("VANTIRO_CAMERA_SOURCE", camera.toUtf8());
    Screen::setSize(QSize(375, 667));

    bool walked = false;
    {
        AppDelegate delegate;
        Application::shared().setDelegate(&delegate);
        Application::shared().launch();
        Window* window = delegate.window();
        const auto root = [window] { return window->rootViewController(); };
        Steps steps(walk);
        walked = [&] {
            auto* guideStack = qobject_cast<NavigationController*>(root());
            GuiderViewController* guide = nullptr;
            if (!guideStack || !waitFor([&] {
                    guide = qobject_cast<GuiderViewController*>(guideStack->topViewController());
                    return guide && shown(guide->nibLoginButton());
                }))
                return false;
            pause();
            if (!floorStep(steps, guideStack)) return false;
            LoginViewController* login = nullptr;
            if (!steps.tapStep(
                    "sign-in screen opened", [&]() -> QWidget* { return guide->nibLoginButton(); },
                    [&] {
                        login = qobject_cast<LoginViewController*>(guideStack->topViewController());
                        return login && shown(login->loginButton());
                    }))
                return false;
            pause();
            type(login->phoneNum(), kAccount);
            type(login->passWord(), kPassword);
            pause();
            if (!steps.tapStep(
                    "signed in, to the tab bar", [&]() -> QWidget* { return login->loginButton(); },
                    [&] { return qobject_cast<VTTabbarController*>(root()) != nullptr; }))
                return false;
            if (!steps.step(
                    "market's first rows", [] {},
                    [&] {
                        for (HomeOrderCell* cell : window->findChildren<HomeOrderCell*>())
                            if (shown(cell) && !cell->pnameLabel()->text().isEmpty()) return true;
                        return false;
                    }))
                return false;
            pause();
            TableView* market = root()->findChild<HomeViewController*>()->mainTableView();
            HomeOrderCell* row = fullFormRow(window, market);
            if (!row) return false;
            pause();

            OrderDetailViewController* detail = nullptr;
            if (!steps.tapStep(
                    "task detail opened", [&]() -> QWidget* { return row; },
                    [&] {
                        detail = root()->findChild<OrderDetailViewController*>();
                        return detail && !detail->modelArray().isEmpty() &&
                               UserDefaults::standardUserDefaults().stringForKey("type") ==
                                   "master";
                    }))
                return false;
            pause();
            NavigationController* stack = detail->navigationController();
            if (!floorStep(steps, stack)) return false;
            if (!steps.tapStep(
                    "grab asked", [&]() -> QWidget* { return detail->grabBtn(); },
                    [&] { return buttonWithText(window, "我要抢单") != nullptr; }))
                return false;
            pause();
            if (!steps.tapStep(
                    "grabbed", [&]() -> QWidget* { return buttonWithText(window, "我要抢单"); },
                    [&] { return detail->otherHeaderView() != nullptr; }))
                return false;
            pause();

            OrderTableViewController* form = nullptr;
            if (!steps.tapStep(
                    "work-order form opened", [&]() -> QWidget* { return detail->earnBtn(); },
                    [&] {
                        form = qobject_cast<OrderTableViewController*>(stack->topViewController());
                        return form && form->bottomBtn();
                    }))
                return false;
            pause();

            // The required answers: a name, a kind of shop, a date and the door photo.
            WidgetView* name = widgetOf(form, "101");
            if (!steps.step(
                    "answer typed", [&] { type(name->textView(), "Store 7"); },
                    [] { return true; }))
                return false;
            pause();
            WidgetView* kind = widgetOf(form, "102");
            Multiselect* options = nullptr;
            if (!steps.tapStep(
                    "choice opened", [&]() -> QWidget* { return kind->choiceButton(); },
                    [&] { return (options = window->findChild<Multiselect*>()) != nullptr; }))
                return false;
            pause();
            standStill(options->selectTable());
            tapAt(window, options->selectTable()->viewport()->mapTo(
                              window, QPoint(100, Multiselect::kRowHeight + 20)));
            pause();
            if (!steps.tapStep(
                    "choice made", [&]() -> QWidget* { return options->commitBtn(); },
                    [&] { return !form->infoDic().value("102").toString().isEmpty(); }))
                return false;
            pause();
            WidgetView* date = widgetOf(form, "106");
            if (!steps.tapStep(
                    "date picker opened", [&]() -> QWidget* { return date->choiceButton(); },
                    [&] { return shown(form->datePicker()); }))
                return false;
            pause();
            if (!steps.tapStep(
                    "date chosen", [&]() -> QWidget* { return form->datePicker()->commitBtn(); },
                    [&] { return !form->infoDic().value("106").toString().isEmpty(); }))
                return false;
            pause();
            if (!waitFor([] {
                    return !UserDefaults::standardUserDefaults().stringForKey("Address").isEmpty();
                }))
                return false;
            WidgetView* door = widgetOf(form, "107");
            if (!steps.tapStep(
                    "photo sample shown", [&]() -> QWidget* { return door->imageView(); },
                    [&] { return form->exmpleView() != nullptr; }))
                return false;
            pause();
            if (!steps.tapStep(
                    "camera asked",
                    [&]() -> QWidget* { return form->exmpleView()->uploadButton(); },
                    [&] { return buttonWithText(window, "拍照") != nullptr; }))
                return false;
            pause();
            if (!steps.tapStep(
                    "camera opened", [&]() -> QWidget* { return buttonWithText(window, "拍照"); },
                    [&] {
                        QWidget* camera = form->presentedViewController()
                                              ? form->presentedViewController()->view()
                                              : nullptr;
                        return camera && buttonWithText(camera, "拍照") != nullptr;
                    }))
                return false;
            pause();
            if (!steps.tapStep(
                    "photo taken and sent",
                    [&]() -> QWidget* {
                        return buttonWithText(form->presentedViewController()->view(), "拍照");
                    },
                    [&] { return !form->infoDic().value("107").toString().isEmpty(); }))
                return false;
            pause();

            if (!steps.tapStep(
                    "submit asked", [&]() -> QWidget* { return form->bottomBtn(); },
                    [&] { return buttonWithText(window, "确认提交") != nullptr; }))
                return false;
            pause();
            return steps.tapStep(
                "submitted, to the result",
                [&]() -> QWidget* { return buttonWithText(window, "确认提交"); },
                [&] {
                    return qobject_cast<SubmitSuccessViewController*>(
                               form->presentedViewController()) != nullptr;
                });
        }();
        Application::shared().setDelegate(nullptr);
    }
    Singletons::resetAll();
    for (int i = 0; i < 3; ++i) turn();
    Home::setPath(QString());
    return walked;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One walk in this process, its steps printed a line each: name, wall, own and processor ms.
int walkHere(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VANTIRO_STORAGE_KEY_ID", "bench");
    qputenv("VANTIRO_STORAGE_SECRET", "bench");
    // As the program starts: its fonts through its own configuration, its font, its screens.
    FontConfiguration::install();
    QApplication app(argc, argv);
    QApplication::setFont(QFont("WenQuanYi Micro Hei"));
    ScreenRegistry::registerScreens();
    Walk walk;
    if (!walkOnce(walk)) return 1;
    for (const auto& [name, stall] : walk)
        std::printf("%s\t%f\t%f\t%f\n", name.c_str(), stall.wall, stall.own, stall.busy);
    return 0;
}

// A walk in a process of its own, as a user's run starts with nothing made or cached.
bool walkInAProcess(Walk& walk) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--walk"});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) return false;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4) continue;
        walk.emplace_back(fields[0].toStdString(),
                          Stall{fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble()});
    }
    return !walk.empty();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--walk") == 0) return walkHere(argc, argv);
    QCoreApplication app(argc, argv);
    const int walks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<Walk> walked;
    for (int i = 0; i < walks; ++i) {
        Walk walk;
        if (!walkInAProcess(walk)) {
            std::fprintf(stderr, "walk %d did not reach its end\n", i + 1);
            return 1;
        }
        walked.push_back(walk);
    }

    // Each step's figures over the walks, in the order of the first walk.
    std::map<std::string, std::vector<Stall>> byStep;
    for (const Walk& walk : walked)
        for (const auto& [name, stall] : walk) byStep[name].push_back(stall);
    const auto medianOf = [&byStep](const std::string& name, double Stall::*field) {
        std::vector<double> values;
        for (const Stall& stall : byStep[name]) values.push_back(stall.*field);
        return median(values);
    };
    std::printf(
        "main road against the dev back end, %d walks: each step's longest GUI-thread stall, "
        "median (lowest to highest) of the walks; goal 16 ms own a step\n",
        walks);
    std::printf("%-28s %8s %20s %8s %8s\n", "", "own ms", "(range)", "wall ms", "cpu ms");
    for (const auto& [name, unused] : walked.front()) {
        std::vector<double> own;
        for (const Stall& stall : byStep[name]) own.push_back(stall.own);
        std::sort(own.begin(), own.end());
        std::printf("%-28s %8.1f   (%5.1f to %5.1f) %8.1f %8.1f\n", name.c_str(),
                    medianOf(name, &Stall::own), own.front(), own.back(),
                    medianOf(name, &Stall::wall), medianOf(name, &Stall::busy));
    }
    std::printf("load average %.1f\n", [] {
        double load = 0;
        if (FILE* file = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(file, "%lf", &load) != 1) load = 0;
            std::fclose(file);
        }
        return load;
    }());
    return 0;
}
