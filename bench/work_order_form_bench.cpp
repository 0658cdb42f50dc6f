// The work-order form with 200 widgets: loading it from its answer ("Case/getCaseJsons" from a
// local server), building and laying out every widget, without and with a local draft to
// restore; beside the same answer fetched and parsed alone (request and JSON only). Then
// typing into the form's last text widget, per keystroke, beside typing into a bare
// QLineEdit: a keystroke must not lay out the whole form again. And the form opened to its
// first frame drawn, beside a bare Qt form of the same 200 rows (a title and the plain Qt
// editor of each kind in a scroll area) made from the same answer and drawn, the two in
// turns (goal: 2x).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/BackendServer.h"
#include "cases/FormDataManager.h"
#include "cases/FormDataModel.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/VTNetworkingTool.h"

namespace {
// 200 rows in all; formDefinitions makes the last of them a multi-line text.
constexpr int kWidgets = 200;
// Keystrokes per iteration; typeKeys returns their mean.
constexpr int kKeystrokes = 200;
// The opened form and the saved draft both use this id, and the draft's user "7" is the userID
// that World stores, so the two match.
const QString kInstance = QStringLiteral("5001");

using Clock = std::chrono::steady_clock;

double micros(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Keys are "fetch", "build", "draft", "bare", "keystroke", "form frame" and "bare frame". The last
// two hold medians rather than means.
std::map<std::string, double>& meanMicros() {
    static std::map<std::string, double> value;
    return value;
}

// Every kind of widget in turn; the last one a multi-line text.
QJsonArray formDefinitions() {
    const char* const kinds[] = {"txtline", "ddldown", "txtnum", "txtdate", "img", "lblwt"};
    QJsonArray form;
    for (int i = 0; i < kWidgets; ++i) {
        // Kinds cycle by i % 6, so widget 1 is txtline and widget 2 is ddldown. Widget 200 (i =
        // 199, where 199 % 6 = 1) would be ddldown, but it is replaced by txtmulti.
        const QString kind = i == kWidgets - 1 ? "txtmulti" : kinds[i % std::size(kinds)];
        // Ids are 1-based strings. isnull is true for i = 0, 3, 6, …, that is, widgets 1, 4, 7,
        // and so on.
        QJsonObject widget{{"id", QString::number(i + 1)},
                           {"type", kind},
                           {"title1", QString("第%1项 %2").arg(i + 1).arg(kind)},
                           {"text1", "请填写"},
                           {"isnull", i % 3 == 0}};
        // Only drop-downs get items: three of them, with ids a, b and c.
        if (kind == "ddldown")
            widget["items"] = QJsonArray{QJsonObject{{"id", "a"}, {"text", "超市"}},
                                         QJsonObject{{"id", "b"}, {"text", "便利店"}},
                                         QJsonObject{{"id", "c"}, {"text", "药店"}}};
        form.append(widget);
    }
    return form;
}

// A draft with an answer for every widget that takes one.
QString draftAnswers() {
    QJsonObject answers;
    // The definitions are rebuilt here, so the draft's keys are exactly the form's widget ids.
    for (const QJsonValue& entry : formDefinitions()) {
        const QJsonObject widget = entry.toObject();
        const QString id = widget.value("id").toString();
        const QString kind = widget.value("type").toString();
        if (kind == "ddldown") {
            // A drop-down's answer is item id "b", with its text stored beside it under id +
            // "@value".
            answers[id] = "b";
            answers[id + "@value"] = "便利店";
        } else if (kind == "txtdate") {
            answers[id] = "2026-12-13";
        } else if (kind != "img" && kind != "lblwt") {
            answers[id] = QString("答案 %1，门店陈列整齐，货架饱满。").arg(id);
        }
    }
    return QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact));
}

QByteArray answerBytes() {
    // The form definition travels as a JSON string inside the answer, so every reader parses
    // twice: first the envelope, then the text of formJosn.
    const QString form = QString::fromUtf8(QJsonDocument(formDefinitions()).toJson());
    const QJsonObject retObj{{"formJosn", form}, {"caseJson", QJsonValue()}, {"imgUrl", ""}};
    return QJsonDocument(QJsonObject{{"retCode", "0"}, {"retMsg", ""}, {"retObj", retObj}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray& answer() {
    // Built once on first use and shared by the server's route, the parse benchmark and the bare
    // form, so all of them parse the same bytes.
    static const QByteArray bytes = answerBytes();
    return bytes;
}

void pump(const std::function<bool()>& done) {
    const auto start = Clock::now();
    // Events are processed in 5 ms slices until `done` holds or 20 s (20e6 us) pass. On timeout it
    // simply returns, so a stuck wait shows up only as a long time.
    while (!done() && micros(start) < 20e6)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The app's window with a navigation stack, and the local server that answers the form.
struct World {
    World() {
        server.listenLocal(0);
        server.route("/API/Case/getCaseJsons", [](const backend::Request&) {
            return backend::Response::bytes(answer(), "application/json");
        });
        // The app's API base is pointed at this server's address, which is known only once it
        // listens.
        qputenv("VANTIRO_API_BASE_URL", (server.baseUrl() + "API/").toUtf8());
        Home::setPath(home.path());
        // Singletons are reset here and again in the destructor, so each World starts without the
        // state left by the previous one.
        Singletons::resetAll();
        UserDefaults::standardUserDefaults().setObject("7", "userID");
        Screen::setSize(QSize(375, 667));
        window = new Window();
        window->makeKeyAndVisible();
        // The root is a plain ViewController, so the form is pushed over it and popping to root
        // removes only the form.
        navigation = new NavigationController(new ViewController());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
    }
    ~World() {
        delete window;
        Singletons::resetAll();
    }
    // Pushes the form of the case and waits until it is built and laid out.
    OrderTableViewController* openForm() {
        auto* form = new OrderTableViewController();
        form->setInstanceid(kInstance);
        form->setPid("42");
        form->setIsInCity("1");
        form->setIsHaveGrid("0");
        navigation->pushViewController(form, false);
        // The bottom button existing is taken as the sign that the form is built. If it never
        // appears, pump's 20 s limit ends the wait.
        pump([form] { return form->bottomBtn() != nullptr; });
        return form;
    }
    // Pops the form and deletes it, as the running app's event loop would (outside it the
    // deferred deletion waits, and the window would keep every form opened so far).
    void closeForm() {
        navigation->popToRootViewController(false);
        // Posted events are run first. processEvents does not run deferred deletions, so those are
        // then sent explicitly.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first, so the temporary home outlives the server and the window.
    QTemporaryDir home;
    backend::Server server;
    Window* window = nullptr;
    NavigationController* navigation = nullptr;
};

// Only the two JSON parses are measured, by the library's own timer, with no network involved;
// nothing goes into the map.
void BM_ParseAnswerAlone(benchmark::State& state) {
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(answer());
        const QJsonDocument form = QJsonDocument::fromJson(
            document.object().value("retObj").toObject().value("formJosn").toString().toUtf8());
        benchmark::DoNotOptimize(form);
    }
}

// The same request the form makes, sent through the tool's post to World's server and parsed the
// same way. Its mean, "fetch", is the denominator of the build ratios.
void BM_FetchAndParseAlone(benchmark::State& state) {
    World world;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool answered = false;
        VTNetworkingTool::sharedInstance()->post(
            "Case/getCaseJsons", {{"pid", 42}, {"instanceid", kInstance}}, false,
            [&answered](const QJsonObject& document) {
                const QJsonDocument form = QJsonDocument::fromJson(
                    document.value("retObj").toObject().value("formJosn").toString().toUtf8());
                benchmark::DoNotOptimize(form);
                answered = true;
            },
            [&answered] { answered = true; });
        pump([&answered] { return answered; });
        total += micros(start);
    }
    if (state.iterations() > 0) meanMicros()["fetch"] = total / state.iterations();
}

void formBench(benchmark::State& state, bool withDraft, const char* name) {
    World world;
    // The draft is saved once before the loop, under the same instance and user the form is opened
    // with.
    if (withDraft) {
        FormDataModel draft;
        draft.orderID = kInstance;
        draft.userID = "7";
        draft.bussinessDataStr = draftAnswers();
        FormDataManager::saveFormDataModel(draft);
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        OrderTableViewController* form = world.openForm();
        // Only openForm is added to `total`. closeForm is kept out of both this total and the
        // library's timer by the pause.
        total += micros(start);
        // The count of built widgets, 200 when every definition was made.
        state.counters["widgets"] = double(form->widgetArray().size());
        state.PauseTiming();
        world.closeForm();
        state.ResumeTiming();
    }
    if (state.iterations() > 0) meanMicros()[name] = total / state.iterations();
}

void BM_BuildForm(benchmark::State& state) {
    formBench(state, false, "build");
}

void BM_BuildFormFromDraft(benchmark::State& state) {
    formBench(state, true, "draft");
}

// Types `count` letters into the focused widget, each followed by the events it causes.
double typeKeys(QWidget* target, int count) {
    target->setFocus(Qt::OtherFocusReason);
    // The focus change is handled before timing starts, so the first keystroke does not pay for
    // it.
    QCoreApplication::processEvents();
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        // Press and release are delivered synchronously. processEvents then runs the events they
        // posted, such as repaints and layout requests, inside the timed span.
        QCoreApplication::processEvents();
        total += micros(start);
    }
    // Mean per keystroke; `count` must be above zero.
    return total / count;
}

void BM_KeystrokeBareLineEdit(benchmark::State& state) {
    QWidget window;
    // Same 375×667 size that World gives the screen.
    window.resize(375, 667);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(15, 300, 345, 40);
    window.show();
    double total = 0;
    for (auto _ : state) {
        // Cleared each iteration, so every round types into an empty field.
        edit->clear();
        total += typeKeys(edit, kKeystrokes);
    }
    if (state.iterations() > 0) meanMicros()["bare"] = total / state.iterations();
}

void BM_KeystrokeLastFormWidget(benchmark::State& state) {
    World world;
    OrderTableViewController* form = world.openForm();
    // Index size() - 1 = 199, the multi-line text.
    WidgetView* last = form->widgetViewAt(form->widgetArray().size() - 1);
    // Scrolls so the widget's top sits 100 points below the top of the view.
    form->scrollView()->setContentOffset(QPointF(0, last->geometry().top() - 100));
    QCoreApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        last->textView()->clear();
        total += typeKeys(last->textView(), kKeystrokes);
    }
    if (state.iterations() > 0) meanMicros()["keystroke"] = total / state.iterations();
}

// The plain Qt editor of a widget kind.
QWidget* bareEditor(const QJsonObject& widget, QWidget* parent) {
    // txtline and txtnum both fall through to the QLineEdit, which shows text1 as its placeholder.
    const QString kind = widget.value("type").toString();
    if (kind == "ddldown") {
        auto* box = new QComboBox(parent);
        for (const QJsonValue& item : widget.value("items").toArray())
            box->addItem(item.toObject().value("text").toString());
        return box;
    }
    if (kind == "txtdate") return new QDateEdit(parent);
    if (kind == "img") return new QPushButton(QStringLiteral("拍照"), parent);
    if (kind == "lblwt") return new QLabel(widget.value("text1").toString(), parent);
    if (kind == "txtmulti") return new QTextEdit(parent);
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(widget.value("text1").toString());
    return edit;
}

// A bare Qt form of the same rows, made from the same answer and drawn; the time it took.
double bareQtFormToFirstFrame() {
    const auto start = Clock::now();
    QWidget window;
    window.resize(375, 667);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(window.rect());
    // Resizable, so the content takes the scroll area's width.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget();
    auto* rows = new QVBoxLayout(content);
    // The bare form parses the answer twice, just as the app must, so parsing is inside both
    // timings.
    const QJsonDocument document = QJsonDocument::fromJson(answer());
    const QJsonArray form =
        QJsonDocument::fromJson(
            document.object().value("retObj").toObject().value("formJosn").toString().toUtf8())
            .array();
    for (const QJsonValue& entry : form) {
        const QJsonObject widget = entry.toObject();
        rows->addWidget(new QLabel(widget.value("title1").toString(), content));
        rows->addWidget(bareEditor(widget, content));
    }
    // QScrollArea takes ownership of the content once all rows are added.
    scroll->setWidget(content);
    window.show();
    // grab() renders the window into a pixmap, forcing the layout and painting the first frame
    // needs.
    benchmark::DoNotOptimize(window.grab());
    // Evaluated before `window` is destroyed, so the teardown is not timed.
    return micros(start);
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Returns the upper middle for an even count and fails on an empty vector, which the caller
    // avoids. With 15 rounds this is the element at index 7.
    return values[values.size() / 2];
}

// The app's form opened and its first frame drawn, beside the bare Qt form, in turns;
// medians of both.
void BM_FormAgainstBareQtFormToFirstFrame(benchmark::State& state) {
    World world;
    std::vector<double> forms;
    std::vector<double> bares;
    for (auto _ : state) {
        // The bare form is built first and the app's form right after, in the same round, so both
        // meet the same load.
        bares.push_back(bareQtFormToFirstFrame());
        const auto start = Clock::now();
        world.openForm();
        benchmark::DoNotOptimize(world.window->grab());
        forms.push_back(micros(start));
        state.PauseTiming();
        world.closeForm();
        state.ResumeTiming();
    }
    // No rounds means no medians; medianOf would fail on an empty vector.
    if (forms.empty()) return;
    meanMicros()["form frame"] = medianOf(forms);
    meanMicros()["bare frame"] = medianOf(bares);
}

BENCHMARK(BM_ParseAnswerAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAndParseAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFormFromDraft)->Unit(benchmark::kMillisecond);
// Three iterations of 200 keystrokes each.
BENCHMARK(BM_KeystrokeBareLineEdit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeystrokeLastFormWidget)->Unit(benchmark::kMillisecond)->Iterations(3);
// Fifteen paired rounds.
BENCHMARK(BM_FormAgainstBareQtFormToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& m = meanMicros();
    const auto ratio = [&m](const char* a, const char* b) {
        // Yields 0.0 when either figure is missing or the denominator is not positive.
        return m.count(a) && m.count(b) && m.at(b) > 0 ? m.at(a) / m.at(b) : 0.0;
    };
    // Printed only when all three form benchmarks ran; divided by 1000 to show milliseconds.
    if (m.count("fetch") && m.count("build") && m.count("draft"))
        std::printf(
            "form of %d widgets: built %.2f ms, from a draft %.2f ms; the answer fetched "
            "and parsed alone %.2f ms; ratios %.1f and %.1f\n",
            kWidgets, m.at("build") / 1000, m.at("draft") / 1000, m.at("fetch") / 1000,
            ratio("build", "fetch"), ratio("draft", "fetch"));
    if (m.count("keystroke") && m.count("bare"))
        std::printf(
            "keystroke in the form's last widget %.3f ms, in a bare line edit %.3f ms, "
            "ratio %.1f\n",
            m.at("keystroke") / 1000, m.at("bare") / 1000, ratio("keystroke", "bare"));
    if (m.count("form frame") && m.count("bare frame"))
        std::printf(
            "form of %d widgets to its first frame %.2f ms, a bare Qt form of the same rows "
            "%.2f ms (medians of paired rounds), ratio %.1f (goal 2)\n",
            kWidgets, m.at("form frame") / 1000, m.at("bare frame") / 1000,
            ratio("form frame", "bare frame"));
    return 0;
}
