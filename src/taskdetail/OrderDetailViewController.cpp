#include "taskdetail/OrderDetailViewController.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "cases/Case.h"
#include "cases/DetailViews.h"
#include "cases/FormDataManager.h"
#include "cases/GrabResults.h"
#include "cases/OrderDetailCell.h"
#include "cases/OrderModel.h"
#include "kits/AnalyticsKit.h"
#include "kits/ShareKit.h"
#include "market/CityRequestTool.h"
#include "platform/ActivityViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/DocumentInteractionController.h"
#include "platform/Home.h"
#include "platform/JsonValue.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/SafePath.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/FileDownloadTool.h"
#include "services/HUDTool.h"
#include "services/HUDView.h"
#include "services/KRPhotoBrower.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "services/VTCheckUpgrade.h"
#include "shell/CustomNaviBar.h"
#include "shell/URLViewController.h"
#include "taskdetail/FileCell.h"
#include "taskdetail/FileDataManager.h"
#include "taskdetail/MapViewController.h"
#include "taskdetail/OrderDetailHeaderOtherView.h"
#include "taskdetail/OrderDetailHeaderView.h"
#include "taskdetail/OrderShareView.h"
#include "taskdetail/OrderStepCell.h"
#include "taskdetail/OrderVedioCell.h"
#include "teams/TeamDetailViewController.h"

Q_LOGGING_CATEGORY(lcTaskDetail, "vantiro.taskdetail")

namespace {
constexpr int kStripTagFloating = 1330;
constexpr int kStripTagSection = 1220;
constexpr int kSectionHeaderHeight = 58;
constexpr int kBottomBarHeight = 50;
const QString kConnectionError = QStringLiteral("连接服务器错误！请检查网络后重试！");

struct DescriptionKey {
    const char* key;
    const char* title;
    const char* icon;
};
const DescriptionKey kDescriptionKeys[] = {
    {"busiProfile", "业务概要", "taskIntro-summary"},
    {"busiStep", "步骤说明", "taskIntro-step"},
    {"busiVideo", "视频资料", "taskIntro_video"},
    {"busiNotice", "注意事项", "taskIntro-care"},
    {"busiTarget", "目标人群或地点", "taskIntro-goal"},
    {"busiLightspot", "产品亮点", "taskIntro-light"},
    {"busiStandard", "审核标准", "taskIntro-standard"},
};

// The screens that watch "LinkAccess", oldest first: only the newest shows the alert.
QList<QPointer<OrderDetailViewController>>& linkWatchers() {
    static QList<QPointer<OrderDetailViewController>> value;
    return value;
}

qint64 number(const QString& text) {
    return JsonValue::integerValue(text);
}

void toast(const QString& text) {
    HUDTool::showErrorOnTheWindow(text, 1.0);
}

// What a grab's answer says, when its result is an object.
struct GrabAnswer {
    qint64 code = 0;
    QString instanceId;
    // Grabbed, but without the new case's id.
    bool withoutCase() const { return code == 0 && instanceId.isEmpty(); }
};

std::optional<GrabAnswer> grabAnswer(const QJsonObject& answer) {
    const QJsonValue payload = Envelope::payload(answer);
    if (!payload.isObject()) return std::nullopt;
    const QJsonObject result = payload.toObject();
    return GrabAnswer{JsonValue::integerValue(result.value("code")),
                      Case::grabbedInstanceId(result)};
}

// The channels of the share sheet, by button index.
struct ShareChannel {
    const char* type;
    ShareKit::Platform platform;
};
const ShareChannel kShareChannels[] = {
    {"100902", ShareKit::Platform::WeChatTimeline},
    {"100901", ShareKit::Platform::WeChatSession},
    {"100903", ShareKit::Platform::QQ},
};
}  // namespace

OrderDetailViewController::OrderDetailViewController(QObject* parent)
    : RootViewController(parent) {}

OrderDetailViewController::~OrderDetailViewController() {
    unregisterLinks();
}

void OrderDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (!orderModel_) orderModel_ = std::make_shared<OrderHeaderModel>();
    DetailViews::setBackground(view(), look::kWhite);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("任务详情"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        unregisterLinks();
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->creatShareButtonWithBlock(boundTo(this, [this] { shareOrderClick(); }));
    shareBtn_ = customNavBar()->findChild<QPushButton*>("shareButton");

    const int w = Screen::width();
    const QRect headerFrame(0, look::kNavigationBarHeight, w, 0);
    if (orderModel_->orderType == 1) {
        otherHeaderView_ = new OrderDetailHeaderOtherView(headerFrame, orderModel_);
        otherHeaderView_->setDelegate(this);
        headerHeight_ = otherHeaderView_->height();
        makeModeOneButtons();
    } else {
        grabBtn_ = DetailViews::button(
            view(), QStringLiteral("立即抢单"), look::kWhite,
            orderModel_->count == QStringLiteral("0") ? look::kLightGreyText : look::kBrandOrange,
            look::kTitleFontSize);
        grabBtn_->setObjectName("grabBtn");
        grabBtn_->setEnabled(orderModel_->count != QStringLiteral("0"));
        grabBtn_->setGeometry(0, Screen::height() - kBottomBarHeight, w, kBottomBarHeight);
        connect(grabBtn_, &QPushButton::clicked, this, &OrderDetailViewController::grabButtonClick);
        headerView_ = new OrderDetailHeaderView(headerFrame, orderModel_);
        headerView_->setDelegate(this);
        headerHeight_ = headerView_->height();
    }
    setTableView();
    setSectionHeaderView();
    getTheOrderDetail();
    registerNotiCenter();
}

// ---- table and tabs

void OrderDetailViewController::setTableView() {
    needRefresh_ = true;
    detailTableView_ = new TableView(TableView::StyleGrouped, view());
    detailTableView_->setObjectName("detailTableView");
    detailTableView_->setBackgroundColor(QColor(look::kPageBackground));
    detailTableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    detailTableView_->setDataSource(this);
    detailTableView_->setDelegate(this);
    detailTableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                                  Screen::height() - look::kNavigationBarHeight - kBottomBarHeight);
    // The header scrolls with the content above the one section.
    QWidget* header = headerView_ ? static_cast<QWidget*>(headerView_.data())
                                  : static_cast<QWidget*>(otherHeaderView_.data());
    detailTableView_->setTableHeaderView(header);
    tableFooter_ = new QWidget();
    tableFooter_->resize(Screen::width(), 0);
    detailTableView_->setTableFooterView(tableFooter_);
    detailTableView_->show();
    detailTableView_->lower();
}

QWidget* OrderDetailViewController::makeTabStrip(QWidget* parent, int tagBase) {
    const int w = Screen::width();
    for (int i = 0; i < 2; ++i) {
        const bool selected = selectIndex_ == i;
        auto* button = DetailViews::button(
            parent, i == 0 ? QStringLiteral("任务介绍") : QStringLiteral("资料下载"),
            selected ? look::kBrandOrange : look::kTitleText, look::kWhite, look::kRowFontSize);
        button->setObjectName(QString("tab%1").arg(tagBase + i));
        button->setProperty("tag", tagBase + i);
        button->setGeometry(i * w / 2, 0, w / 2, 47);
        QWidget* underline = DetailViews::filled(button, look::kBrandOrange);
        underline->setGeometry(0, 47, w / 2, 3);
        underline->setVisible(selected);
        button->resize(w / 2, 50);
        button->show();
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The timer's context drops the call once the screen is gone.
            QTimer::singleShot(0, this, [this, i] { selectTab(i); });
        });
        if (tagBase == kStripTagFloating && i == 0) leftBtn_ = button;
    }
    return parent;
}

void OrderDetailViewController::setSectionHeaderView() {
    if (!sectionHeaderView_) {
        sectionHeaderView_ = DetailViews::filled(view(), look::kWhite);
        sectionHeaderView_->setObjectName("floatingTabStrip");
        sectionHeaderView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(), 50);
        DetailViews::filled(sectionHeaderView_, look::kPageBackground)
            ->setGeometry(0, 50, Screen::width(), 8);
        sectionHeaderView_->hide();
    }
    for (QPushButton* old :
         sectionHeaderView_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        delete old;
    makeTabStrip(sectionHeaderView_, kStripTagFloating);
    sectionHeaderView_->raise();
}

void OrderDetailViewController::selectTab(qint64 index) {
    // Offsets below are relative to the section's top (the header lies above it).
    const qreal y0 = detailTableView_->contentOffset().y() - headerHeight_;
    selectIndex_ = index;
    setSectionHeaderView();
    detailTableView_->reloadData();
    ensureMinimumContent();
    detailTableView_->setContentOffset(QPointF(0, y0 < 0 ? y0 + headerHeight_ : headerHeight_));
    scrollViewDidScroll(detailTableView_);
}

void OrderDetailViewController::ensureMinimumContent() {
    // The section (its header and rows) fills at least the screen under the bars, so the
    // table can always scroll the task header away.
    qreal rows = kSectionHeaderHeight + 0.01;
    for (int r = 0; r < numberOfRowsInSection(detailTableView_, 0); ++r)
        rows += heightForRowAtIndexPath(detailTableView_, IndexPath{0, r});
    const qreal minimum = Screen::height() - 113;
    const int pad = rows < minimum ? int(std::ceil(minimum - rows)) : 0;
    if (tableFooter_->height() != pad) {
        tableFooter_->resize(Screen::width(), pad);
        detailTableView_->setTableFooterView(tableFooter_);
    }
}

int OrderDetailViewController::numberOfRowsInSection(TableView*, int) {
    if (selectIndex_ == 0) return int(modelArray_.size());
    return fileArray_.isEmpty() ? 1 : int(fileArray_.size());
}

TableCell* OrderDetailViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (selectIndex_ == 0) {
        const BussinessDetailModel& model = modelArray_.value(row);
        if (model.title == QStringLiteral("步骤说明")) {
            auto* cell = static_cast<OrderStepCell*>(
                tableView->dequeueReusableCellWithIdentifier("OrderStepCell"));
            if (!cell) cell = new OrderStepCell(TableCell::StyleDefault, "OrderStepCell");
            cell->setDelegate(this);
            cell->setDetailModel(model);
            return cell;
        }
        if (model.title == QStringLiteral("视频资料")) {
            auto* cell = static_cast<OrderVedioCell*>(
                tableView->dequeueReusableCellWithIdentifier("OrderVedioCell"));
            if (!cell) cell = new OrderVedioCell();
            const QString content = model.content;
            cell->setVedioButtonCallBack(boundTo(this, [this, content] { openVideo(content); }));
            return cell;
        }
        auto* cell = static_cast<OrderDetailCell*>(
            tableView->dequeueReusableCellWithIdentifier("OrderDetailCell"));
        if (!cell) cell = new OrderDetailCell();
        cell->undoButton()->hide();
        cell->setDataModel(model);
        return cell;
    }
    if (fileArray_.isEmpty()) {
        TableCell* cell = tableView->dequeueReusableCellWithIdentifier("EmptyFileCell");
        if (!cell) cell = new TableCell(TableCell::StyleDefault, "EmptyFileCell");
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->setBackgroundColor(Qt::transparent);
        for (QWidget* child :
             cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        const int w = Screen::width();
        QLabel* image = DetailViews::image(cell->contentView(), "kong_download");
        image->setObjectName("emptyFileImage");
        image->setGeometry((w - 90) / 2, 80, 90, 90);
        QLabel* label =
            DetailViews::label(cell->contentView(), look::kRowFontSize, look::kCaptionText,
                               QStringLiteral("没有相关资料可供下载～"));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 80 + 90 + 18, w, 20);
        image->show();
        label->show();
        return cell;
    }
    auto* cell = static_cast<FileCell*>(tableView->dequeueReusableCellWithIdentifier("FileCell"));
    if (!cell) cell = new FileCell();
    cell->setDelegate(this);
    cell->setModel(fileArray_.value(row));
    return cell;
}

qreal OrderDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (selectIndex_ == 0) {
        const BussinessDetailModel& model = modelArray_.value(indexPath.row);
        if (model.title == QStringLiteral("步骤说明")) return stepRowHeight_;
        if (model.title == QStringLiteral("视频资料")) return OrderVedioCell::kRowHeight;
        return OrderDetailCell::heightForModel(model, Screen::width());
    }
    return fileArray_.isEmpty() ? 80 + 90 + 18 + 20 + 20 : FileCell::kRowHeight;
}

qreal OrderDetailViewController::heightForHeaderInSection(TableView*, int) {
    return kSectionHeaderHeight;
}

qreal OrderDetailViewController::heightForFooterInSection(TableView*, int) {
    return 0.01;
}

QWidget* OrderDetailViewController::viewForHeaderInSection(TableView*, int) {
    QWidget* strip = DetailViews::filled(nullptr, look::kWhite);
    strip->setObjectName("sectionTabStrip");
    strip->resize(Screen::width(), kSectionHeaderHeight);
    DetailViews::filled(strip, look::kPageBackground)->setGeometry(0, 50, Screen::width(), 8);
    return makeTabStrip(strip, kStripTagSection);
}

void OrderDetailViewController::scrollViewDidScroll(ScrollView* scrollView) {
    if (!sectionHeaderView_) return;
    sectionHeaderView_->setVisible(scrollView->contentOffset().y() - headerHeight_ > 0);
    sectionHeaderView_->raise();
}

void OrderDetailViewController::didSetStepDetailModel(qreal height) {
    const bool changed = !qFuzzyCompare(height, stepRowHeight_);
    stepRowHeight_ = height;
    // The first report after the table was built, and any later change of height (a
    // picture whose size arrived), reload the table once, on the next turn of the loop.
    if (!needRefresh_ && !changed) return;
    needRefresh_ = false;
    QTimer::singleShot(0, this, [this] {
        detailTableView_->reloadData();
        ensureMinimumContent();
    });
}

// ---- description

void OrderDetailViewController::getTheOrderDetail() {
    api_.post("MobileBusi/getBusiInfo", {{"pid", number(orderModel_->pid)}})
        .done([this](const QJsonObject& answer) { applyDescription(answer); })
        .fail([] { toast(kConnectionError); });
}

void OrderDetailViewController::applyDescription(const QJsonObject& answer) {
    modelArray_.clear();
    fileArray_.clear();
    const QJsonValue payload = Envelope::payload(answer);
    if (payload.isObject()) {
        const QJsonObject info = payload.toObject();
        for (const DescriptionKey& key : kDescriptionKeys) {
            const QString name = QString::fromLatin1(key.key);
            if (!info.contains(name)) continue;
            const QJsonValue value = info.value(name);
            if (name == QStringLiteral("busiStandard"))
                auditStandardStr_ = value.isNull() ? QString("") : JsonValue::describe(value);
            if (value.isNull() || (value.isString() && value.toString().isEmpty())) continue;
            modelArray_.append(BussinessDetailModel(QString::fromUtf8(key.title),
                                                    QString::fromLatin1(key.icon),
                                                    JsonValue::describe(value)));
        }
        const QJsonValue own = info.value("busiSelf");
        if (own.isString() && !own.toString().isEmpty()) {
            const QJsonDocument rows = QJsonDocument::fromJson(own.toString().toUtf8());
            for (const auto& row : rows.array()) {
                const QJsonObject entry = row.toObject();
                const auto text = [&entry](const char* key) {
                    const QJsonValue v = entry.value(QLatin1String(key));
                    return v.isString() || v.isDouble() ? JsonValue::describe(v) : QString("");
                };
                modelArray_.append(
                    BussinessDetailModel(text("title"), "taskIntro_customize", text("content")));
            }
        }
        for (const auto& entry : info.value("busiAttachment").toArray()) {
            const QJsonObject attachment = entry.toObject();
            auto file = std::make_shared<FileModel>();
            file->fileName = attachment.value("title").toString();
            file->fileURL = attachment.value("url").toString();
            file->isDownload = QStringLiteral("NO");
            file->filePath = QStringLiteral("");
            fileArray_.append(file);
        }
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        const QJsonValue prefix = info.value("busiImgUrl");
        defaults.setObject(prefix.isString()             ? prefix.toString()
                           : info.contains("busiImgUrl") ? JsonValue::describe(prefix)
                                                         : Settings::imageBaseUrl(),
                           StoredKey::kImgURLHeader);
        defaults.synchronize();
    }
    detailTableView_->setContentOffset(QPointF(0, 0));
    selectIndex_ = 0;
    ensureMinimumContent();
    detailTableView_->reloadData();
    selectTab(0);
}

void OrderDetailViewController::openVideo(const QString& content) {
    if (content.isEmpty()) return;
    auto* page = new URLViewController();
    page->setTargetURL(QUrl(content));
    page->setTitleStr(QStringLiteral("视频资料"));
    pushScreen(page);
}

// ---- links

void OrderDetailViewController::registerNotiCenter() {
    linkWatchers().append(this);
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kLinkAccess, [this](const Notification& n) { willAccessLink(n); });
}

void OrderDetailViewController::unregisterLinks() {
    NotificationCenter::defaultCenter().removeObserver(this, NotificationName::kLinkAccess);
    linkWatchers().removeAll(QPointer<OrderDetailViewController>(this));
    linkWatchers().removeAll(QPointer<OrderDetailViewController>());
}

void OrderDetailViewController::willAccessLink(const Notification& notification) {
    linkWatchers().removeAll(QPointer<OrderDetailViewController>());
    if (linkWatchers().isEmpty() || linkWatchers().last() != this) return;
    QString link = notification.object.toString();
    if (link.startsWith(QStringLiteral("www"))) link = QStringLiteral("http://") + link;
    const QString scheme = QUrl(link).scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return;
    targetURL_ = link;
    auto* alert = new AlertController(QStringLiteral("即将访问链接："), link);
    alert->addAction(QStringLiteral("否"), AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("是"), AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) {
                         if (targetURL_.isEmpty()) return;
                         auto* page = new URLViewController();
                         page->setTargetURL(QUrl(targetURL_));
                         pushScreen(page);
                     }));
    alert->show();
}

// ---- materials

void OrderDetailViewController::needToDownloadFile(FileModel& model) {
    std::shared_ptr<FileModel> shared;
    for (const auto& file : fileArray_)
        if (file.get() == &model) shared = file;
    if (!shared) return;
    if (!FileDataManager::isThereFilesTable()) {
        FileDataManager::saveFileDataModel(*shared);
        download(shared);
        return;
    }
    const QList<FileModel> rows = FileDataManager::fetchFileWithUrl(shared->fileURL);
    if (rows.isEmpty()) {
        FileDataManager::saveFileDataModel(*shared);
        download(shared);
        return;
    }
    const FileModel& first = rows.first();
    // The stored flag counts only while its copy is still in the caches folder.
    const QString copy = SafePath::inside(Home::caches(), first.filePath);
    if (first.isDownload == QStringLiteral("YES") && !first.filePath.isEmpty() && !copy.isEmpty() &&
        QFileInfo(copy).isFile()) {
        shared->filePath = first.filePath;
        shouldShowFile(*shared);
        return;
    }
    download(shared);
}

void OrderDetailViewController::download(const std::shared_ptr<FileModel>& model) {
    HUDView::showMessage(QStringLiteral("正在下载"));
    // The busy message ends and the saved file is recorded also after the screen left; only
    // showing the file needs the screen.
    auto show = boundTo(this, [this](const FileModel& saved) { shouldShowFile(saved); });
    FileDownloadTool::sharedInstance()->downloadFileFromURL(
        model->fileURL, model->fileName, [show, model](bool ok, const QString& savedName) mutable {
            HUDView::hideHUD();
            if (!ok) {
                toast(QStringLiteral("下载失败,请重试"));
                return;
            }
            model->isDownload = QStringLiteral("YES");
            model->filePath = savedName;
            FileDataManager::updateFile(*model);
            show(*model);
        });
}

void OrderDetailViewController::shouldShowFile(const FileModel& model) {
    const QString path = SafePath::inside(Home::caches(), model.filePath);
    if (path.isEmpty()) return;
    const int dot = model.fileName.lastIndexOf('.');
    const QString extension = (dot < 0 ? model.fileName : model.fileName.mid(dot + 1)).toUpper();
    static const QStringList pictures{"JPG", "JPEG", "PNG", "GIF", "BMP"};
    static const QStringList documents{"DOC", "DOCX", "TXT", "PDF", "RTF",
                                       "PPT", "PPTX", "XLS", "XLSX"};
    if (pictures.contains(extension)) {
        KRPhotoBrower::showLocalImageWithUrl(path, nullptr);
    } else if (documents.contains(extension)) {
        auto* preview = DocumentInteractionController::interactionControllerWithURL(
            QUrl::fromLocalFile(path), this);
        preview->setName(model.fileName);
        // The preview is the screen's child: it asks only while the screen lives.
        preview->setDelegate({[this]() -> ViewController* { return this; },
                              [this]() { return view()->rect(); },
                              {}});
        preview->presentPreviewAnimated(true);
    } else {
        auto* sheet = new ActivityViewController(QUrl::fromLocalFile(path));
        sheet->setExcludedActivityTypes({"PostToTwitter", "PostToFacebook"});
        presentViewController(sheet, true);
    }
}

// ---- team and map

void OrderDetailViewController::orderDetailHeaderViewDidClickTeamItem() {
    auto* team = new TeamDetailViewController();
    team->setTeamName(orderModel_->compname);
    team->setTeamID(orderModel_->pcompid);
    team->setIsInTeam(true);
    team->setIsCer(false);
    team->setIsFromOrderDetail(true);
    team->setDetailCallBack([] {});
    pushScreen(team);
}

void OrderDetailViewController::orderDetailHeaderViewDidClickMap() {
    if (orderModel_->havegrid == QStringLiteral("0")) {
        auto* map = new MapViewController();
        map->setCities(orderModel_->cities);
        map->setAreaLists(orderModel_->arealist);
        if (headerView_) map->setCityArray(headerView_->cityArray());
        pushScreen(map);
        return;
    }
    auto check = std::make_shared<VTCheckUpgrade>();
    check->setIsShowHud(true);
    check->upgradeYes(
        [check](bool, const QString&) {
            auto* alert = new VTAlertView(
                QStringLiteral("Tavik提醒"), QStringLiteral("此功能需要加载商圈信息，需升级后使用"),
                1, 2, nullptr, {QStringLiteral("知道了"), QStringLiteral("去升级")});
            alert->showWithCompletion([](VTAlertView*, qint64 index) {
                if (index == 1)
                    Application::shared().openURL(QUrl("itms-apps://itunes.apple.com/app/id" +
                                                       Settings::value("VANTIRO_APP_STORE_ID")));
            });
        },
        [check] {
            auto* alert = new VTAlertView(
                QStringLiteral("Tavik提醒"),
                QStringLiteral("此功能需要加载商圈信息，我们将在近期升级Tavik，升级后即可使用"), 1,
                2, nullptr, {QStringLiteral("知道了")});
            alert->showWithCompletion({});
        });
}

void OrderDetailViewController::orderDetailHeaderOtherViewDidClickMap() {
    auto* map = new MapViewController();
    map->setCities(orderModel_->cities);
    map->setAreaLists(orderModel_->arealist);
    pushScreen(map);
}

void OrderDetailViewController::pushScreen(ViewController* screen) {
    screen->setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}

// ---- grab, give up, start work

void OrderDetailViewController::showAlert(const QString& title, const QString& message,
                                          const QStringList& buttons, const QList<QString>& colours,
                                          std::function<void(qint64)> done) {
    auto* alert = new VTAlertView(title, message, 1, 2, view(), buttons);
    for (int i = 0; i < colours.size(); ++i) alert->setButtonColor(QColor(colours[i]), i);
    alert->showWithCompletion([done = std::move(done)](VTAlertView*, qint64 index) {
        if (done) done(index);
    });
}

void OrderDetailViewController::grabButtonClick() {
    const QString type = storedText(StoredKey::kType);
    if (type == QStringLiteral("master")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral("当前任务抢单成功后，将会在我的任务中显示。是否抢单？"),
                  {QStringLiteral("点错了"), QStringLiteral("我要抢单")},
                  {look::kGreyText, look::kBrandOrange}, boundTo(this, [this](qint64 index) {
                      if (index == 1) grabOrder();
                  }));
    } else if (type == QStringLiteral("compB")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral(
                      "提醒，您只可以用当前团队成员身份进行抢单干活，如需接受其他任务，请登录") +
                      "\n" + Settings::webBaseUrl(),
                  {QStringLiteral("以成员身份抢单"), QStringLiteral("取消")},
                  {look::kGreyText, look::kBrandOrange}, boundTo(this, [this](qint64 index) {
                      if (index == 0) grabOrder();
                  }));
    } else if (type == QStringLiteral("compA")) {
        showAlert(QStringLiteral("抢单提醒"),
                  QStringLiteral(
                      "非常抱歉，您作为雇主无法抢单。如果想接活抢单，请更换账号注册成为师傅。"),
                  {QStringLiteral("我知道了")}, {look::kBrandOrange}, {});
    }
}

void OrderDetailViewController::grabOrder() {
    AnalyticsKit::event("click_qianghuo");
    const QJsonObject parameters{{"pid", number(orderModel_->pid)},
                                 {"userId", storedInteger(StoredKey::kUserID)},
                                 {"compId", number(orderModel_->pcompid)},
                                 {"cpId", number(orderModel_->cpid)}};
    // The answer is handled also after the user left: its toasts show, the screen's changes not.
    api_.post("Case/grabCase", parameters)
        .overlay()
        .detached()
        .doneEvenIfGone([](const QJsonObject& answer) {
            const std::optional<GrabAnswer> grab = grabAnswer(answer);
            if (!grab) return;
            // A grab without its new case gives nothing to work on: no id is made up.
            if (grab->withoutCase()) {
                toast(QStringLiteral("抢单失败"));
                return;
            }
            const grabResults::GrabResult* row = grabResults::find(grab->code);
            if (row && !row->alert) toast(QString::fromUtf8(row->text));
        })
        .done([this](const QJsonObject& answer) {
            const std::optional<GrabAnswer> grab = grabAnswer(answer);
            if (!grab || grab->withoutCase()) return;
            const grabResults::GrabResult* row = grabResults::find(grab->code);
            if (row && row->alert)
                showAlert(QStringLiteral("抢单失败"), QString::fromUtf8(row->text),
                          {QStringLiteral("知道了")}, {}, {});
            if (grab->code != 0) return;
            orderModel_->orderID = grab->instanceId;
            if (grabCallBack_) grabCallBack_();
            resetBottomButton();
        })
        .failEvenIfGone([] {
            toast(storedText(StoredKey::kNetStatus) == QStringLiteral("NO")
                      ? QStringLiteral("网络连接已断开")
                      : QStringLiteral("与服务器连接错误，请重试"));
        });
}

void OrderDetailViewController::makeModeOneButtons() {
    const int w = Screen::width(), h = Screen::height();
    giveUpBtn_ = DetailViews::button(view(), QStringLiteral("放弃"), look::kDarkText,
                                     look::kCellSeparator, look::kTitleFontSize);
    giveUpBtn_->setObjectName("giveUpBtn");
    giveUpBtn_->setGeometry(0, h - kBottomBarHeight, w / 3, kBottomBarHeight);
    earnBtn_ = DetailViews::button(view(), QStringLiteral("开始赚钱"), look::kWhite,
                                   look::kBrandOrange, look::kTitleFontSize);
    earnBtn_->setObjectName("earnBtn");
    earnBtn_->setGeometry(w / 3, h - kBottomBarHeight, w - w / 3, kBottomBarHeight);
    connect(giveUpBtn_, &QPushButton::clicked, this, &OrderDetailViewController::giveUpOrderClick);
    connect(earnBtn_, &QPushButton::clicked, this, &OrderDetailViewController::beginToEarnClick);
    giveUpBtn_->show();
    earnBtn_->show();
}

void OrderDetailViewController::resetBottomButton() {
    NotificationCenter::defaultCenter().post(NotificationName::kRedFlagNoti, true);
    delete grabBtn_;
    grabBtn_ = nullptr;
    makeModeOneButtons();
    requestOrderDetailInfo();
}

void OrderDetailViewController::requestOrderDetailInfo() {
    const QJsonObject parameters{{"userId", storedInteger(StoredKey::kUserID)},
                                 {"type", 1},
                                 {"index", 0},
                                 {"count", 1},
                                 {"cityCode", storedInteger(StoredKey::kCityID)},
                                 {"instanceId", orderModel_->orderID}};
    // Reading the answer stores its image prefix, also after the user left.
    auto cases = std::make_shared<QList<OrderModel>>();
    api_.post("Case/getMyCase", parameters)
        .overlay()
        .detached()
        .doneEvenIfGone([cases](const QJsonObject& answer) {
            *cases = OrderModel::casesOfMyCaseAnswer(Envelope::payload(answer));
        })
        .done([this, cases](const QJsonObject&) {
            if (cases->isEmpty()) return;
            cases->first().fillOrderHeaderModel(*orderModel_);
            resetTableHeaderView();
        })
        .failEvenIfGone([] { toast(QStringLiteral("连接失败！请检查您的网络设置！")); });
}

void OrderDetailViewController::resetTableHeaderView() {
    auto* header = new OrderDetailHeaderOtherView(
        QRect(0, look::kNavigationBarHeight, Screen::width(), 0), orderModel_);
    header->setDelegate(this);
    headerHeight_ = header->height();
    const qreal offset = detailTableView_->contentOffset().y();
    detailTableView_->setTableHeaderView(header);  // the table drops the market header
    otherHeaderView_ = header;
    detailTableView_->reloadData();
    detailTableView_->setContentOffset(QPointF(0, offset));
}

void OrderDetailViewController::giveUpOrderClick() {
    AnalyticsKit::event("click_acceptTuidan");
    showAlert(QStringLiteral("弃单提醒"), QStringLiteral("是否确定放弃此Tavik？"),
              {QStringLiteral("点错了"), QStringLiteral("确定")},
              {look::kGreyText, look::kSystemBlue}, boundTo(this, [this](qint64 index) {
                  if (index != 1) return;
                  if (!orderModel_->nid.isEmpty())
                      requestToGiveUpOrder();
                  else
                      requestOrderNidWithFlag(QStringLiteral("undoOrder"));
              }));
}

void OrderDetailViewController::requestToGiveUpOrder() {
    const QJsonObject parameters{{"pid", number(orderModel_->pid)},
                                 {"userId", storedInteger(StoredKey::kUserID)},
                                 {"nid", number(orderModel_->nid)},
                                 {"Instanceid", orderModel_->orderID},
                                 {"doType", "Return"},
                                 {"cpId", number(orderModel_->cpid)},
                                 {"caseJson", " "},
                                 {"disposeInfo", "NO"}};
    // The give-up is handled also after the user left: its toasts show and the case's drafts go.
    const QString orderID = orderModel_->orderID;
    api_.post("Case/undoCase", parameters)
        .overlay()
        .detached()
        .doneToast(QStringLiteral("弃单成功"), 1.0)
        .doneEvenIfGone(
            [orderID](const QJsonObject&) { FormDataManager::deleteFormDataForOrder(orderID); })
        .done([this](const QJsonObject&) {
            if (giveUpCallBack_) giveUpCallBack_();
            if (navigationController()) navigationController()->popViewController(true);
        })
        .failEvenIfGone([] { toast(kConnectionError); });
}

void OrderDetailViewController::deletLocalData() {
    FormDataManager::deleteFormDataForOrder(orderModel_->orderID);
}

void OrderDetailViewController::beginToEarnClick() {
    AnalyticsKit::event("click_acceptGanhuo");
    if (isOutDeadLine()) {
        showAlert(QStringLiteral("提醒"), QStringLiteral("该工单已过期，请弃单后重新抢单"),
                  {QStringLiteral("知道了")}, {look::kSystemBlue}, {});
        return;
    }
    if (orderModel_->nid.isEmpty())
        requestOrderNidWithFlag(QStringLiteral("doOrder"));
    else
        turnToOrderTableController();
}

bool OrderDetailViewController::isOutDeadLine() const {
    const QString& deadLine = orderModel_->deadLine;
    if (deadLine.isEmpty() || deadLine.contains(QLatin1String("null"))) return false;
    const QDateTime end = QDateTime::fromString(deadLine, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const qint64 s = end.isValid() ? Clock::now().msecsTo(end) / 1000 : 0;
    return s < 1;
}

void OrderDetailViewController::requestOrderNidWithFlag(const QString& flag) {
    const QJsonObject parameters{{"nodeFlag", "2"},
                                 {"userId", storedInteger(StoredKey::kUserID)},
                                 {"instanceId", orderModel_->orderID}};
    // The answer is handled also after the user left: its toasts show.
    api_.post("Case/getNodeByFlag", parameters)
        .overlay()
        .detached()
        .done([this, flag](const QJsonObject& answer) {
            const QJsonValue payload = Envelope::payload(answer);
            if (!payload.isDouble()) return;
            orderModel_->nid = JsonValue::describe(payload);
            if (flag == QStringLiteral("undoOrder"))
                requestToGiveUpOrder();
            else
                turnToOrderTableController();
        })
        .failEvenIfGone([] { toast(QStringLiteral("连接失败！请检查您的网络设置！")); });
}

void OrderDetailViewController::turnToOrderTableController() {
    ViewController* form = ClassRegistry::create("OrderTableViewController");
    auto* workOrder = dynamic_cast<WorkOrderScreen*>(form);
    if (!workOrder) {
        delete form;
        return;
    }
    workOrder->setCase(*orderModel_);
    workOrder->setIsDealAgain(false);
    workOrder->setAuditStandard(auditStandardStr_.isEmpty() ? QString("") : auditStandardStr_);
    pushScreen(form);
}

// ---- share

void OrderDetailViewController::shareOrderClick() {
    if (!shareInfos_)
        getShareMessage();
    else
        shareOrder();
}

void OrderDetailViewController::getShareMessage() {
    api_.post("MobileBusi/GetShareInfoResponse", {{"kind", 2}})
        .overlay()
        .done([this](const QJsonObject& answer) {
            const QJsonValue payload = Envelope::payload(answer);
            if (payload.isNull()) {
                toast(QStringLiteral("没有分享数据"));
                return;
            }
            if (!payload.isArray()) return;
            shareInfos_ = payload.toArray();
            shareOrder();
        })
        .fail([] { toast(QStringLiteral("连接服务器失败，请检查网络后重试")); });
}

void OrderDetailViewController::shareOrder() {
    auto* sheet = new OrderShareView(view()->rect());
    sheet->setShareCallBack(
        boundTo(this, [this](qint64 index) { didClickShareButtonAtIndex(index); }));
    sheet->showInView(view());
}

void OrderDetailViewController::didClickShareButtonAtIndex(qint64 index) {
    const auto fill = [this](QString link) {
        return link.replace("$cpId$", orderModel_->cpid).replace("$pId$", orderModel_->pid);
    };
    if (index >= 0 && index < qint64(std::size(kShareChannels))) {
        std::optional<QJsonObject> entry;
        for (const auto& value : shareInfos_.value_or(QJsonArray())) {
            const QJsonObject object = value.toObject();
            if (JsonValue::describe(object.value("type")) ==
                QString::fromLatin1(kShareChannels[index].type)) {
                entry = object;
                break;
            }
        }
        inviteWithDictionary(int(index), entry);
    } else if (index == 3) {
        if (!shareInfos_ || shareInfos_->isEmpty()) return;
        QGuiApplication::clipboard()->setText(
            fill(shareInfos_->first().toObject().value("linkUrl").toString()));
        toast(QStringLiteral("复制成功"));
    }
}

void OrderDetailViewController::inviteWithDictionary(int channel,
                                                     const std::optional<QJsonObject>& entry) {
    // A channel the back end gave no texts for shares nothing.
    if (!entry) {
        toast(QStringLiteral("分享失败"));
        return;
    }
    const auto text = [&entry](const char* key) {
        return entry->value(QLatin1String(key)).toString();
    };
    const QString link =
        text("linkUrl").replace("$cpId$", orderModel_->cpid).replace("$pId$", orderModel_->pid);
    const QString description = text("content").replace("$SN$", "OsteraTavik");
    const QString title =
        text("title").replace("$USER$", "OsteraTavik").replace("$COMP$", "OsteraTavik");
    ShareKit::shareWebPage(
        kShareChannels[channel].platform, title, description, QUrl(link), text("iconUrl"),
        [](const QString& error) {
            if (!error.isEmpty()) return;
            auto* alert =
                new AlertController(QStringLiteral("Tavik提醒"), QStringLiteral("分享成功"));
            alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default);
            alert->show();
        });
}
