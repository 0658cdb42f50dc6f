// The roads that handle whole photos: the album picker and the chat's multi-picker opened on
// an album of 60 and of 600 12-megapixel photos, scrolling the chat file picker's photo grid
// through 600 of them, the camera's shutter, the proof photo's watermark and the picture
// viewer on a 12-megapixel photo, and the work-order form's photo road (the form opened, its
// photo slot tapped, the camera opened, the photo taken, watermarked, uploaded to a local
// server and shown in its slot, the slot drawn again). For each, the longest time the GUI
// thread goes without turning its event loop (goal: 16 ms) on the wall's clock and less the
// time it waited for a processor (its own), beside the same road on an empty album or a
// small picture (the floor); for the pickers also the time to the first screen (goal:
// 100 ms); for the form's road, each step's own.
// The file grid's floor is the same grid of the same tiles with no pictures, scrolled the
// same way; its stalls and steps are also given as the GUI thread's processor time (its own
// work, whatever the machine's load), with the growth of the peak memory while it scrolls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "StallMeter.h"
#include "backend/BackendServer.h"
#include "chat/cells/ShowPicViewController.h"
#include "chat/files/KFFileCollectionCell.h"
#include "chat/files/KFPickedPhotoViewController.h"
#include "kits/ImagePickerController.h"
#include "kits/LocationKit.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/PickPhotoViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/CollectionView.h"
#include "platform/FitImageView.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Singletons.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/ImgViewController.h"
#include "shell/LMImagePicker.h"

namespace {
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double stall = 0;        // longest gap between two turns of the event loop, ms
    double ownStall = 0;     // the same less the time the thread waited for a processor, ms
    double busyStall = 0;    // the most processor time the thread used in such a gap, ms
    double firstScreen = 0;  // until the screen shows its cells, ms
    double p99 = 0;          // of the scrolling steps, ms
    double busyP99 = 0;      // of the processor time the thread used in each step, ms
    double peakMiB = 0;      // growth of the peak resident memory over the road, MiB
};
std::map<std::string, Figures>& results() {
    static std::map<std::string, Figures> value;
    return value;
}

// A photo as a camera takes it: 4000 x 3000, smooth light under fine grain, as JPEG.
QByteArray photoBytes(const QSize& size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 230));
    sky.setColorAt(1, Qt::white);
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor("#FF7403"));
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), size.height() / 6,
                        size.height() / 6);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

const QSize kPhoto(4000, 3000);
const QSize kSmall(400, 300);

// Makes the camera see a photo of `size`, written under `home`.
void cameraSees(const QString& home, const QSize& size, int seed) {
    const QString source = home + "/camera.jpg";
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(photoBytes(size, seed));
    file.close();
    qputenv("VANTIRO_CAMERA_SOURCE", source.toUtf8());
}

// A fresh home whose album holds `count` photos: a few distinct files, each linked under
// many names (every name is a picture of its own to the app).
struct World {
    QTemporaryDir home;
    Window* window = nullptr;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;

    World(int count, const QSize& size) {
        Home::setPath(home.path());
        Singletons::resetAll();
        QDir().mkpath(PhotoAlbum::path());
        QStringList sources;
        for (int i = 0; i < std::min(count, 6); ++i) {
            const QString path = home.path() + QString("/source%1.jpg").arg(i);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(photoBytes(size, i));
            sources.append(path);
        }
        for (int i = 0; i < count; ++i)
            ::link(QFile::encodeName(sources[i % sources.size()]).constData(),
                   QFile::encodeName(PhotoAlbum::path() +
                                     QString("/IMG_%1.JPG").arg(i, 4, 10, QChar('0')))
                       .constData());
        Screen::setSize(QSize(375, 667));
        window = new Window();
        window->makeKeyAndVisible();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        QCoreApplication::processEvents();
    }
    ~World() {
        delete window;
        Singletons::resetAll();
    }
};

// Runs `action`, then turns the event loop until `done` holds: the longest gap between two
// turns of the loop (the action's own time included) and the time until `shown` first held.
template <class Action, class Shown, class Done>
Figures measure(Action action, Shown shown, Done done) {
    Figures figures;
    StallMeter meter;
    meter.start();
    const auto start = Clock::now();
    action();
    bool seen = false;
    while (!done() && Clock::now() - start < std::chrono::seconds(60)) {
        if (!seen && shown()) {
            seen = true;
            figures.firstScreen = millisSince(start);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!seen) figures.firstScreen = millisSince(start);
    figures.stall = meter.stop();
    figures.ownStall = meter.longestOwn();
    figures.busyStall = meter.longestBusy();
    return figures;
}

// The process's resident memory now and at its peak, in MiB; resetPeak() makes the peak the
// present.
double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

template <class Cell>
QList<Cell*> shownOf(QWidget* root) {
    QList<Cell*> shown;
    for (Cell* cell : root->findChildren<Cell*>())
        if (cell->isVisible()) shown.append(cell);
    return shown;
}

// The shown buttons whose names start with `name`: the grid's cells.
QList<QPushButton*> shownCells(QWidget* view, const QString& name) {
    QList<QPushButton*> cells;
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->isVisible() && button->objectName().startsWith(name)) cells.append(button);
    return cells;
}

bool allIcons(QWidget* view, const QString& name) {
    const auto cells = shownCells(view, name);
    return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](const QPushButton* b) {
        return !b->icon().isNull();
    });
}

Figures albumPicker(int count) {
    World world(count, kPhoto);
    ImagePickerController* picker = nullptr;
    return measure(
        [&] {
            picker = new ImagePickerController();
            world.root->presentViewController(picker, false);
        },
        [&] { return count == 0 || !shownCells(picker->view(), "AlbumPicture").isEmpty(); },
        [&] { return count == 0 || allIcons(picker->view(), "AlbumPicture"); });
}

Figures multiPicker(int count) {
    World world(count, kPhoto);
    MultiImagePickerController* picker = nullptr;
    return measure(
        [&] {
            picker = new MultiImagePickerController(5);
            world.root->presentViewController(picker, false);
        },
        [&] { return count == 0 || !shownCells(picker->view(), "picture").isEmpty(); },
        [&] { return count == 0 || allIcons(picker->view(), "picture"); });
}

// A photo chosen in the album picker until the confirmation screen shows it.
Figures chooseInAlbum(const QSize& size) {
    World world(1, size);
    LMImagePicker::showImagePickerFromViewController(world.root, false, true, [](const QImage&) {});
    QCoreApplication::processEvents();
    for (QPushButton* button : world.window->findChildren<QPushButton*>())
        if (button->text() == "从相册选择" && button->isVisible()) button->click();
    auto* picker = qobject_cast<ImagePickerController*>(world.root->presentedViewController());
    measure([] {}, [] { return true; }, [&] { return allIcons(picker->view(), "AlbumPicture"); });
    QPushButton* cell = picker->view()->findChild<QPushButton*>("AlbumPicture");
    return measure([&] { cell->click(); }, [] { return true; },
                   [&] {
                       auto* confirm =
                           qobject_cast<ImgViewController*>(picker->topViewController());
                       return confirm && confirm->imgView() && confirm->imgView()->isVisible();
                   });
}

// Scrolls `grid` from top to bottom at a quick flick's pace, a step each frame, then turns
// the event loop until `settled` holds: each step's time (moving the grid and drawing what
// it shows; what arrives between frames counts in the stalls), the longest stall and the
// growth of the peak memory.
template <class Settled>
Figures scrollThrough(CollectionView* grid, Settled settled) {
    constexpr qreal kStep = 60;  // points a frame: 3,600 points a second
    constexpr auto kFrame = std::chrono::microseconds(16667);
    const qreal end = grid->contentSize().height() - grid->boundsSize().height();
    std::vector<double> steps;
    std::vector<double> busySteps;
    Figures figures;
    QCoreApplication::processEvents();
    resetPeak();
    const double resident = statusMiB("VmRSS:");
    StallMeter meter;
    meter.start();
    for (qreal offset = kStep; offset < end + kStep; offset += kStep) {
        const auto frame = Clock::now();
        const double busy = busyMillis();
        grid->setContentOffset(QPointF(0, std::min(end, offset)));
        QCoreApplication::processEvents();
        steps.push_back(millisSince(frame));
        busySteps.push_back(busyMillis() - busy);
        while (Clock::now() - frame < kFrame)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const auto start = Clock::now();
    while (!settled() && Clock::now() - start < std::chrono::seconds(60))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    figures.stall = meter.stop();
    figures.ownStall = meter.longestOwn();
    figures.busyStall = meter.longestBusy();
    figures.peakMiB = statusMiB("VmHWM:") - resident;
    const auto p99 = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() * 99 / 100];
    };
    figures.p99 = p99(steps);
    figures.busyP99 = p99(busySteps);
    return figures;
}

// Scrolls the chat file picker's grid through the album from top to bottom.
Figures fileGridScroll(int count, const QSize& size) {
    World world(count, size);
    auto* photos = new KFPickedPhotoViewController();
    world.navigation->pushViewController(photos, false);
    const auto thumbnailsShown = [&] {
        const auto tiles = shownOf<KFFileCollectionCell>(photos->view());
        return !tiles.isEmpty() &&
               std::all_of(tiles.begin(), tiles.end(), [](const KFFileCollectionCell* tile) {
                   return !tile->photoImageView()->image().isNull();
               });
    };
    measure([] {}, [] { return true; }, thumbnailsShown);
    return scrollThrough(photos->collectionView(), thumbnailsShown);
}

// The floor of the file grid: the picker's own grid with as many tiles, all blank.
class BlankTiles : public CollectionViewDataSource {
public:
    explicit BlankTiles(int count) : count_(count) {}
    int numberOfItemsInSection(CollectionView*, int) override { return count_; }
    CollectionCell* cellForItemAtIndexPath(CollectionView* grid, const IndexPath& path) override {
        return grid->dequeueReusableCellWithReuseIdentifier("KFFileCollectionCell", path);
    }

private:
    int count_;
};

Figures blankGridScroll(int count) {
    BlankTiles blank(count);
    World world(0, kSmall);
    auto* photos = new KFPickedPhotoViewController();
    world.navigation->pushViewController(photos, false);
    measure([] {}, [] { return true; }, [&] { return photos->hasFetched(); });
    photos->collectionView()->setDataSource(&blank);
    photos->collectionView()->reloadData();
    return scrollThrough(photos->collectionView(), [] { return true; });
}

// The camera's shutter until the picture is in the picker's hands.
Figures shutter(const QSize& size) {
    World world(0, size);
    cameraSees(world.home.path(), size, 7);
    auto* picker = new ImagePickerController();
    picker->setSourceType(ImagePickerController::SourceType::Camera);
    bool taken = false;
    picker->onFinishPicking = [&](ImagePickerController*, const auto&) { taken = true; };
    world.root->presentViewController(picker, false);
    QWidget* button = nullptr;
    for (QPushButton* b : picker->view()->findChildren<QPushButton*>())
        if (b->text() == "拍照") button = b;
    // The preview first.
    measure([] {}, [] { return true; },
            [&] {
                const auto labels = picker->view()->findChildren<QLabel*>("CameraPreview");
                return !labels.isEmpty() && !labels.first()->pixmap().isNull();
            });
    Figures figures = measure([&] { static_cast<QPushButton*>(button)->click(); },
                              [] { return true; }, [&] { return taken; });
    qunsetenv("VANTIRO_CAMERA_SOURCE");
    return figures;
}

// The proof photo's watermark drawn onto the photo.
Figures watermark(const QSize& size) {
    World world(0, size);
    const QImage photo = QImage::fromData(photoBytes(size, 3));
    bool marked = false;
    return measure(
        [&] {
            PickPhotoViewController::markAside(world.root, photo,
                                               "2026-12-14 10:00\n北京市东城区东长安街",
                                               [&](const QImage&) { marked = true; });
        },
        [] { return true; }, [&] { return marked; });
}

// The picture viewer opened on a picture of the device.
Figures viewer(const QSize& size) {
    World world(0, size);
    QFile file(Home::documents() + "/own.jpg");
    QDir().mkpath(Home::documents());
    file.open(QIODevice::WriteOnly);
    file.write(photoBytes(size, 5));
    file.close();
    ShowPicViewController* show = nullptr;
    return measure(
        [&] {
            show = new ShowPicViewController();
            show->setPicName("own.jpg");
            show->setPicType("0");
            world.root->presentViewController(show, false);
        },
        [&] { return show->bigImageView() != nullptr; },
        [&] { return show->bigImageView() && !show->bigImageView()->pixmap().isNull(); });
}

// The steps of the form's photo road, by name, and their longest own stalls.
std::map<std::string, std::vector<std::pair<std::string, double>>>& formSteps() {
    static std::map<std::string, std::vector<std::pair<std::string, double>>> value;
    return value;
}

void tap(QWidget* view) {
    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    const QPointF global = view->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

QPushButton* shownButton(QWidget* root, const QString& text) {
    for (QPushButton* button : root->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

// The work-order form's photo road, its photo taken with the camera, with or without the
// watermark: each step measured from the tap until what it leads to shows. The form and the
// object storage are served by a local server.
Figures formPhoto(const QSize& size, bool mark, const std::string& name) {
    World world(0, size);
    backend::Server server;
    server.listenLocal(0);
    const QJsonArray widgets{QJsonObject{{"id", "6"},
                                         {"type", "img"},
                                         {"title1", "门头照"},
                                         {"text1", "请拍照"},
                                         {"isnull", true},
                                         {"isshowmark", mark},
                                         {"isgallery", false}}};
    const QJsonObject retObj{
        {"formJosn", QString::fromUtf8(QJsonDocument(widgets).toJson(QJsonDocument::Compact))},
        {"caseJson", QJsonValue()},
        {"imgUrl", ""}};
    server.route("/API/Case/getCaseJsons", [retObj](const backend::Request&) {
        return backend::Response::json({{"retCode", "0"}, {"retMsg", ""}, {"retObj", retObj}});
    });
    server.route("/storage/*", [](const backend::Request&) {
        return backend::Response::bytes("", "text/plain");
    });
    qputenv("VANTIRO_API_BASE_URL", (server.baseUrl() + "API/").toUtf8());
    qputenv("VANTIRO_STORAGE_ENDPOINT", (server.baseUrl() + "storage/").toUtf8());
    qputenv("VANTIRO_STORAGE_KEY_ID", "bench");
    qputenv("VANTIRO_STORAGE_SECRET", "bench");
    cameraSees(world.home.path(), size, 9);
    UserDefaults::standardUserDefaults().setObject("7", "userID");
    UserDefaults::standardUserDefaults().setObject("北京市东城区东长安街", "Address");
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::AuthorizedWhenInUse);

    Figures worst;
    std::vector<std::pair<std::string, double>> steps;
    const auto step = [&](const char* what, const Figures& f) {
        worst.stall = std::max(worst.stall, f.stall);
        worst.ownStall = std::max(worst.ownStall, f.ownStall);
        worst.busyStall = std::max(worst.busyStall, f.busyStall);
        steps.emplace_back(what, f.ownStall);
    };
    OrderTableViewController* form = nullptr;
    step("form opened", measure(
                            [&] {
                                form = new OrderTableViewController();
                                form->setInstanceid("5001");
                                form->setPid("42");
                                form->setIsInCity("1");
                                form->setIsHaveGrid("0");
                                world.navigation->pushViewController(form, false);
                            },
                            [] { return true; }, [&] { return form->bottomBtn() != nullptr; }));
    WidgetView* slot = form->widgetViewAt(0);
    const qint64 placeholder = slot->imageView()->image().cacheKey();
    step("slot tapped", measure([&] { tap(slot->imageView()); }, [] { return true; },
                                [&] { return shownButton(world.window, "拍照") != nullptr; }));
    ImagePickerController* camera = nullptr;
    step("camera opened",
         measure([&] { shownButton(world.window, "拍照")->click(); }, [] { return true; },
                 [&] {
                     camera = qobject_cast<ImagePickerController*>(form->presentedViewController());
                     if (!camera) return false;
                     const auto labels = camera->view()->findChildren<QLabel*>("CameraPreview");
                     return !labels.isEmpty() && !labels.first()->pixmap().isNull();
                 }));
    step("photo taken, sent and shown",
         measure([&] { shownButton(camera->view(), "拍照")->click(); }, [] { return true; },
                 [&] {
                     return !form->infoDic().value("6").toString().isEmpty() &&
                            slot->imageView()->image().cacheKey() != placeholder;
                 }));
    step("slot drawn again",
         measure([&] { slot->imageView()->repaint(); }, [] { return true; }, [] { return true; }));
    for (const char* variable :
         {"VANTIRO_API_BASE_URL", "VANTIRO_STORAGE_ENDPOINT", "VANTIRO_STORAGE_KEY_ID",
          "VANTIRO_STORAGE_SECRET", "VANTIRO_CAMERA_SOURCE"})
        qunsetenv(variable);
    // Each step's worst round is kept.
    auto& kept = formSteps()[name];
    if (kept.empty()) kept = steps;
    for (std::size_t i = 0; i < steps.size() && i < kept.size(); ++i)
        kept[i].second = std::max(kept[i].second, steps[i].second);
    return worst;
}

// The median of the rounds' figures: one round's longest stall may be the machine's doing.
void record(benchmark::State& state, const std::string& name,
            const std::function<Figures()>& road) {
    std::vector<Figures> rounds;
    for (auto _ : state) rounds.push_back(road());
    const auto median = [&rounds](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : rounds) values.push_back(f.*field);
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    Figures figures;
    for (double Figures::*field :
         {&Figures::stall, &Figures::ownStall, &Figures::busyStall, &Figures::firstScreen,
          &Figures::p99, &Figures::busyP99, &Figures::peakMiB})
        figures.*field = median(field);
    results()[name] = figures;
    state.counters["longest_stall_ms"] = figures.stall;
    state.counters["longest_own_stall_ms"] = figures.ownStall;
    state.counters["first_screen_ms"] = figures.firstScreen;
}

void BM_AlbumPicker(benchmark::State& state) {
    const int count = int(state.range(0));
    record(state, "album " + std::to_string(count), [count] { return albumPicker(count); });
}
BENCHMARK(BM_AlbumPicker)->Arg(0)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MultiPicker(benchmark::State& state) {
    const int count = int(state.range(0));
    record(state, "multi " + std::to_string(count), [count] { return multiPicker(count); });
}
BENCHMARK(BM_MultiPicker)->Arg(0)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(3);

// 0: blank tiles (the floor), 1: small pictures, 2: 12-megapixel photos.
void BM_FileGridScroll(benchmark::State& state) {
    const int kind = int(state.range(0));
    const char* names[] = {"grid blank", "grid small", "grid big"};
    record(state, names[kind], [kind] {
        return kind == 0 ? blankGridScroll(600) : fileGridScroll(600, kind == 2 ? kPhoto : kSmall);
    });
}
BENCHMARK(BM_FileGridScroll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChooseInAlbum(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    record(state, big ? "choose big" : "choose small",
           [big] { return chooseInAlbum(big ? kPhoto : kSmall); });
}
BENCHMARK(BM_ChooseInAlbum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Shutter(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    record(state, big ? "shutter big" : "shutter small",
           [big] { return shutter(big ? kPhoto : kSmall); });
}
BENCHMARK(BM_Shutter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Watermark(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    record(state, big ? "watermark big" : "watermark small",
           [big] { return watermark(big ? kPhoto : kSmall); });
}
BENCHMARK(BM_Watermark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Viewer(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    record(state, big ? "viewer big" : "viewer small",
           [big] { return viewer(big ? kPhoto : kSmall); });
}
BENCHMARK(BM_Viewer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 0: a small photo (the floor), 1: a 12-megapixel one; each without and with the watermark.
void BM_FormPhoto(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    const bool mark = state.range(1) != 0;
    const std::string name = std::string("form ") + (big ? "big" : "small") + (mark ? " mark" : "");
    record(state, name, [big, mark, name] { return formPhoto(big ? kPhoto : kSmall, mark, name); });
}
BENCHMARK(BM_FormPhoto)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& r = results();
    const auto line = [&r](const char* what, const std::string& road, const std::string& floor) {
        if (!r.count(road) || !r.count(floor)) return;
        std::printf(
            "%-38s longest stall %6.1f ms (floor %5.1f ms), own %6.1f ms (floor %5.1f ms), first "
            "screen %6.1f ms (floor %5.1f ms)\n",
            what, r.at(road).stall, r.at(floor).stall, r.at(road).ownStall, r.at(floor).ownStall,
            r.at(road).firstScreen, r.at(floor).firstScreen);
    };
    line("album picker, 60 photos", "album 60", "album 0");
    line("album picker, 600 photos", "album 600", "album 0");
    line("multi-picker, 60 photos", "multi 60", "multi 0");
    line("multi-picker, 600 photos", "multi 600", "multi 0");
    for (const char* road : {"grid big", "grid small"}) {
        if (!r.count(road) || !r.count("grid blank")) continue;
        const Figures& g = r.at(road);
        const Figures& f = r.at("grid blank");
        std::printf(
            "chat file grid scrolled through 600 %s, against the same grid of blank tiles:\n"
            "  longest stall %.1f ms (blank %.1f, net %.1f); longest stretch of the GUI thread's "
            "own work %.1f ms (blank %.1f, net %.1f)\n"
            "  99th percentile step %.2f ms (blank %.2f), own work %.2f ms (blank %.2f); peak "
            "memory +%.1f MiB (blank +%.1f)\n",
            road == std::string("grid big") ? "photos" : "small pictures", g.stall, f.stall,
            g.stall - f.stall, g.busyStall, f.busyStall, g.busyStall - f.busyStall, g.p99, f.p99,
            g.busyP99, f.busyP99, g.peakMiB, f.peakMiB);
    }
    line("album photo chosen to its confirmation", "choose big", "choose small");
    line("camera shutter, 12 MP", "shutter big", "shutter small");
    line("proof photo watermark, 12 MP", "watermark big", "watermark small");
    line("picture viewer, 12 MP", "viewer big", "viewer small");
    for (const bool mark : {false, true}) {
        const std::string road = mark ? "form big mark" : "form big";
        const std::string floor = mark ? "form small mark" : "form small";
        line(mark ? "form photo road, 12 MP, watermarked" : "form photo road, 12 MP", road, floor);
        const auto& steps = formSteps();
        if (!steps.count(road) || !steps.count(floor)) continue;
        for (std::size_t i = 0; i < steps.at(road).size() && i < steps.at(floor).size(); ++i)
            std::printf("  %-36s own %6.1f ms (floor %5.1f ms; goal 16 ms)\n",
                        steps.at(road)[i].first.c_str(), steps.at(road)[i].second,
                        steps.at(floor)[i].second);
    }
    return 0;
}
