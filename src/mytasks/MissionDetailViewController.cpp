/*
 * Shows the detail of a case from the personal task lists. viewDidLoad builds a custom navigation
 * bar, then setUI puts the case header (MissionDetailView) in a scroll view, adds a fixed bottom
 * button that only NId "5" shows, and requests the submitted answers. applyJobDetail parses the
 * two JSON strings of the answer into business_ (answers keyed by widget id) and form_ (the widget
 * list), and addDetails lays out text rows and then photos below the header, filling imgArray_ and
 * URLArray_ in step for the photo browser. The header's cancel button confirms through an alert
 * before posting the undo; the bottom button fetches the review standard and then pushes the order
 * form.
 */
#include "mytasks/MissionDetailViewController.h"

#include <QJsonDocument>
#include <QPushButton>

#include "cases/Case.h"
#include "cases/CaseIds.h"
#include "kits/AnalyticsKit.h"
#include "kits/ImageLoader.h"
#include "mytasks/MissionDetailView.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/ViewStyle.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RoundedCornersEffect.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/ViewTag.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/KRMultiplePhotoBrower.h"
#include "services/Look.h"
#include "services/VTAlertView.h"

namespace {
constexpr int kRedisposalButtonHeight = 50;
constexpr int kPhotoSize = 120;
constexpr int kReviewPhotoRadius = 4;
// Empty space added under the last caption or photo before the scroll view's content ends.
constexpr int kContentTail = 80;

// The photo cut to fill its square, as a picture drawn "aspect fill".
QPixmap filled(const QImage& image, int size) {
    // KeepAspectRatioByExpanding makes the shorter side equal size, so the centred copy below
    // crops only the longer side; e.g. a 400x200 image scales to 240x120 and the copy starts at x
    // 60.
    const QImage scaled =
        image.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(
        scaled.copy((scaled.width() - size) / 2, (scaled.height() - size) / 2, size, size));
}
}  // namespace

void MissionDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("任务详情"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // Cleared before setUI; addDetails only appends, and imgViewClick relies on both lists sharing
    // indices.
    imgArray_.clear();
    URLArray_.clear();
    setUI();
}

// A photo already destroyed comes out as a null entry, so the list keeps the length and order of
// URLArray_.
QList<QLabel*> MissionDetailViewController::imgArray() const {
    QList<QLabel*> views;
    for (const QPointer<QLabel>& view : imgArray_) views.append(view.data());
    return views;
}

void MissionDetailViewController::setUI() {
    QWidget* root = view();
    const int w = Screen::width();
    const int h = Screen::height();
    scrollView_ = new ScrollView(root);
    scrollView_->setObjectName("scrollView");
    scrollView_->setBackgroundColor(Qt::white);
    // The scroll view starts under the custom bar and reaches the screen's bottom; the bottom
    // button, when shown, covers its lower 50 points.
    scrollView_->setGeometry(0, look::kNavigationBarHeight, w, h - look::kNavigationBarHeight);
    scrollView_->show();

    detailView_ = new MissionDetailView(scrollView_->contentView());
    detailView_->setObjectName("detailView");
    fillBackground(detailView_, Qt::white);
    // Zero height at first; the height detailView_ has after setModel is what the content size
    // below and the first row in addDetails build on.
    detailView_->resize(w, 0);
    detailView_->setModel(orderModel_);
    detailView_->move(0, 0);
    detailView_->show();
    connect(detailView_->cancelBtn(), &QPushButton::clicked, this,
            &MissionDetailViewController::cancelAuditing);
    // Content at least as tall as the scroll view, so a short header still fills it; addDetails
    // sets the size again once the answers are placed.
    scrollView_->setContentSize(QSizeF(w, std::max(detailView_->height(), scrollView_->height())));

    redisposalBtn_ = new QPushButton(QStringLiteral("重新处理"), root);
    redisposalBtn_->setObjectName("redisposalBtn");
    redisposalBtn_->setFocusPolicy(Qt::NoFocus);
    redisposalBtn_->setFont(Fonts::systemFont(look::kLargeFontSize));
    redisposalBtn_->setStyleSheet(
        QString("QPushButton { background: %1; color: white; border: none; }")
            .arg(look::kBrandOrange));
    redisposalBtn_->setGeometry(0, h - kRedisposalButtonHeight, w, kRedisposalButtonHeight);
    connect(redisposalBtn_, &QPushButton::clicked, this,
            &MissionDetailViewController::redisposalBtnClick);
    // Only NId "5" shows the bottom button; otherwise the button is hidden and the scroll view is
    // raised above it.
    if (orderModel_.NId != QLatin1String("5")) {
        redisposalBtn_->hide();
        scrollView_->raise();
    } else {
        redisposalBtn_->show();
        redisposalBtn_->raise();
    }
    // Raised last so neither the scroll view nor the button covers the custom bar.
    if (customNavBar()) customNavBar()->raise();
    // Requested only after the header exists, because addDetails lays out below detailView_'s
    // height.
    requestJobDetail();
}

// Loading the answers

void MissionDetailViewController::requestJobDetail() {
    // A case without its task id or instance id has nothing to load.
    if (!caseIds::isId(orderModel_.pid) || orderModel_.instanceId.isEmpty()) return;
    // The answer is handled also after the user left: its toasts show, the rows are not built.
    api_.post("Case/getCaseJsons", {{"pid", JsonValue::integerValue(orderModel_.pid)},
                                    {"instanceid", orderModel_.instanceId}})
        .overlay()
        .detached()
        .done([this](const QJsonObject& answer) {
            // When the payload is no object, toObject gives an empty one, whose missing caseJson
            // makes applyJobDetail return at once.
            applyJobDetail(Envelope::payload(answer).toObject());
        })
        .failEvenIfGone([] { HUDTool::showErrorOnTheWindow(QStringLiteral("连接失败"), 1.5); });
}

void MissionDetailViewController::applyJobDetail(const QJsonObject& retObj) {
    // Answers that are missing, null or no JSON leave the header alone on the screen.
    const QJsonValue answers = retObj.value("caseJson");
    if (!answers.isString()) return;
    // Kept verbatim because the undo request sends it back to the server.
    caseJson_ = answers.toString();
    const QJsonDocument business = QJsonDocument::fromJson(caseJson_.toUtf8());
    const QJsonDocument form =
        QJsonDocument::fromJson(retObj.value("formJosn").toString().toUtf8());
    // Both must parse, business to an object and form to an array; if either fails, caseJson_ is
    // still kept but nothing is drawn.
    if (!business.isObject() || !form.isArray()) return;
    business_ = business.object();
    form_ = form.array();
    // A prefix; each photo's URL is this text followed by the photo's key from business_.
    imageURL_ = JsonValue::scalarText(retObj.value("imgUrl"));
    addDetails();
}

QString MissionDetailViewController::shownAnswer(const QJsonObject& widget) const {
    // The widget's id, as text, is the key of its answer in business_.
    const QString answer =
        JsonValue::scalarText(business_.value(JsonValue::scalarText(widget.value("id"))));
    QString shown = answer;
    // For choice widgets the answer is an option id; the last option whose id matches replaces it
    // with that option's text, e.g. answer "2" with items [{id 1, "yes"}, {id 2, "no"}] shows
    // "no". With no match or no items, the raw answer shows.
    for (const auto& item : widget.value("items").toArray()) {
        const QJsonObject option = item.toObject();
        if (JsonValue::scalarText(option.value("id")) == answer)
            shown = JsonValue::scalarText(option.value("text"));
    }
    return shown;
}

void MissionDetailViewController::addDetails() {
    QWidget* content = scrollView_->contentView();
    const int w = Screen::width();
    struct TextRow {
        QString title;
        QString answer;
    };
    QList<TextRow> texts;
    QStringList photoTitles;
    // Rebuilt on each call; its entries line up with photoTitles by index.
    temArray_.clear();
    for (const auto& entry : form_) {
        const QJsonObject widget = entry.toObject();
        const QString title = JsonValue::scalarText(widget.value("title1"));
        // Widgets of type img become photos, kept apart so all text rows come before all photos,
        // whatever the form's order.
        if (widget.value("type").toString() == QLatin1String("img")) {
            temArray_.append(
                JsonValue::scalarText(business_.value(JsonValue::scalarText(widget.value("id")))));
            photoTitles.append(title);
        } else {
            texts.append({title, shownAnswer(widget)});
        }
    }

    const int headerBottom = detailView_->height();
    int lastAnswerBottom = headerBottom;
    int lastTitleBottom = headerBottom;
    for (int i = 0; i < texts.size(); ++i) {
        const TextRow& row = texts.at(i);
        QLabel* title = viewStyle::label(content, look::kBodyFontSize, look::kCaptionText);
        title->setObjectName("textTitle");
        ViewTag::setTag(title, i);
        title->setText(row.title);
        QLabel* answer = viewStyle::label(content, look::kBodyFontSize, look::kBodyText);
        answer->setObjectName("textAnswer");
        ViewTag::setTag(answer, i);
        answer->setWordWrap(true);
        answer->setText(row.answer);
        const bool empty = row.answer.isEmpty();
        // The first row sits 10 below the header when it has an answer, 5 when it has none; later
        // rows sit 5 below the previous answer.
        const int top = lastAnswerBottom + (i == 0 ? (empty ? 5 : 10) : 5);
        // With an answer, title and answer share a line: the title at its natural width but at
        // least 60, the answer wrapping in the remaining width, 20 to its right.
        if (!empty) {
            const QSize size = title->sizeHint();
            title->setGeometry(look::kRowMargin, top, std::max(60, size.width()), size.height());
            // right() is inclusive, hence +1; a 60-wide title at the margin m has right m+59, so
            // the answer starts at m+80.
            const int left = title->geometry().right() + 1 + 20;
            const int width = std::max(0, w - look::kRowMargin - left);
            answer->setGeometry(left, top, width, answer->heightForWidth(width));
        } else {
            // Without an answer the title wraps alone over the full width, and the answer becomes
            // a zero-width box whose bottom equals the title's, so lastAnswerBottom follows the
            // title.
            title->setWordWrap(true);
            const int width = w - 2 * look::kRowMargin;
            title->setGeometry(look::kRowMargin, top, width, title->heightForWidth(width));
            answer->setGeometry(title->geometry().right() + 1, title->geometry().bottom() + 1 - 14,
                                0, 14);
        }
        title->show();
        answer->show();
        // The next row follows the answer's bottom; the title's bottom serves only as the
        // content's end when no photo follows.
        lastAnswerBottom = answer->geometry().bottom() + 1;
        lastTitleBottom = title->geometry().bottom() + 1;
    }

    int bottom = lastTitleBottom;
    // Photos start 15 below the last answer, or below the header when there are no text rows.
    int next = lastAnswerBottom + 15;
    for (int i = 0; i < photoTitles.size(); ++i) {
        QLabel* caption = viewStyle::label(content, look::kBodyFontSize, look::kGreyText);
        caption->setObjectName("photoCaption");
        caption->setWordWrap(true);
        // Every photo widget gets its caption, even one without a photo.
        caption->setText(QStringLiteral("%1 :").arg(photoTitles.at(i)));
        const int width = w - 2 * look::kRowMargin;
        caption->setGeometry(look::kRowMargin, next, width, caption->heightForWidth(width));
        caption->show();
        bottom = caption->geometry().bottom() + 1;
        next = bottom + 15;
        const QString key = temArray_.at(i);
        // An empty key shows the caption alone, with the next caption 15 below; nothing goes into
        // imgArray_ or URLArray_, so those lists can be shorter than photoTitles.
        if (key.isEmpty()) continue;
        auto* photo = new Label(content);
        photo->setObjectName("photo");
        ViewTag::setTag(photo, i);
        fillBackground(photo, Qt::white);
        // Centred: on a 375-wide screen the 120 square starts at x 127.
        photo->setGeometry((w - kPhotoSize) / 2, bottom, kPhotoSize, kPhotoSize);
        RoundedCornersEffect::round(photo, kReviewPhotoRadius);
        const QString url = imageURL_ + key;
        // Lets the loader callback and the tap handler skip a photo destroyed before they run.
        const QPointer<QLabel> guard(photo);
        ImageLoader::shared().load(photo, QUrl(url), [guard](const QImage& image) {
            // A null image leaves the white background in place.
            if (guard && !image.isNull()) guard->setPixmap(filled(image, kPhotoSize));
        });
        Gestures::onTap(photo, boundTo(this, [this, guard] {
                            if (guard) imgViewClick(guard);
                        }));
        photo->show();
        // Appended in step with the URL, so a photo's index in imgArray_ is its URL's index in
        // URLArray_.
        imgArray_.append(photo);
        URLArray_.append(url);
        bottom = photo->geometry().bottom() + 1;
        next = bottom + 15;
    }
    // Content ends 80 below the last caption or photo, but never shorter than the scroll view.
    scrollView_->setContentSize(QSizeF(w, std::max(bottom + kContentTail, scrollView_->height())));
}

void MissionDetailViewController::imgViewClick(QLabel* view) {
    // The tapped photo's index is the page the browser opens on; a photo not in the list is
    // ignored.
    const qsizetype index = imgArray_.indexOf(view);
    if (index < 0) return;
    KRMultiplePhotoBrower::showImageWithUrls(URLArray_, imgArray(), index);
}

// Undoing the review

void MissionDetailViewController::cancelAuditing() {
    AnalyticsKit::event("click_cancel");
    // Button 0 confirms the undo and button 1 cancels; each gets its colour by that index.
    auto* alert =
        new VTAlertView(QStringLiteral("撤销审核提醒"), QStringLiteral("是否确定撤销审核？"), 1, 2,
                        view(), {QStringLiteral("确认撤销"), QStringLiteral("点错了")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        // Only the first button goes on to the request; the other just closes the alert.
        if (index == 0) requestToGiveUpOrder();
    }));
}

void MissionDetailViewController::requestToGiveUpOrder() {
    // NId goes out as an integer, so a non-numeric one shows a toast and sends nothing.
    if (!caseIds::isNumber(orderModel_.NId)) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("流程节点值获取失败"), 1.0);
        return;
    }
    // Without pid or instance id the undo stops silently.
    if (!caseIds::isId(orderModel_.pid) || orderModel_.instanceId.isEmpty()) return;
    const QString userID = storedText(StoredKey::kUserID);
    const QJsonObject parameters{{"pid", JsonValue::integerValue(orderModel_.pid)},
                                 {"userId", JsonValue::integerValue(userID)},
                                 {"nid", JsonValue::integerValue(orderModel_.NId)},
                                 {"Instanceid", orderModel_.instanceId},
                                 {"doType", "Return"},
                                 {"cpId", JsonValue::integerValue(orderModel_.cpId)},
                                 {"caseJson", caseJson_.isNull() ? QString("") : caseJson_},
                                 {"disposeInfo", QStringLiteral("自主撤销")}};
    // The undo is handled also after the user left: the toasts show and the list reloads.
    api_.post("Case/undoCase", parameters)
        .overlay()
        .detached()
        .doneToast(QStringLiteral("撤销成功"), 1.0)
        .doneEvenIfGone([](const QJsonObject&) {
            // The refresh notification carries true, which MissionViewController::refreshList uses
            // to show its loading overlay.
            NotificationCenter::defaultCenter().post(NotificationName::kMissionRefreshNoti, true);
        })
        .done([this](const QJsonObject&) {
            // Only while this screen still exists does it go back to the root of its navigation
            // stack.
            if (navigationController()) navigationController()->popToRootViewController(true);
        });
}

// Re-doing a case sent back

void MissionDetailViewController::redisposalBtnClick() {
    AnalyticsKit::event("click_chuli");
    // Disabled until the standard request ends, so repeated taps can't push several forms.
    redisposalBtn_->setEnabled(false);
    getTheOrderAuditStandard();
}

void MissionDetailViewController::getTheOrderAuditStandard() {
    // Reset first so a failed or empty answer opens the form with an empty standard rather than an
    // earlier one.
    auditStandard_ = QString("");
    // Success, refusal and failure all run this, which enables the button again and pushes the
    // form.
    const auto done = [this] {
        redisposalBtn_->setEnabled(true);
        jumpToOrderTable();
    };
    // The answer is handled also after the user left: a refusal's toast shows, the form is not
    // opened.
    api_.post("MobileBusi/getBusiInfo", {{"pid", JsonValue::integerValue(orderModel_.pid)}})
        .detached()
        .done([this, done](const QJsonObject& answer) {
            const QJsonValue standard = Envelope::payload(answer).toObject().value("busiStandard");
            // A null or missing busiStandard keeps the empty string.
            if (!standard.isNull() && !standard.isUndefined())
                auditStandard_ = JsonValue::scalarText(standard);
            done();
        })
        .refused([done](const QJsonObject&) { done(); })
        .fail(done);
}

void MissionDetailViewController::jumpToOrderTable() {
    auto* form = new OrderTableViewController();
    Case sentBack;
    // A fresh Case gets the order's header fields; the form receives it with the standard and the
    // flag for doing the case again.
    orderModel_.fillOrderHeaderModel(sentBack);
    form->setCase(sentBack);
    form->setAuditStandard(auditStandard_);
    form->setIsDealAgain(true);
    form->setHidesBottomBarWhenPushed(true);
    // The review standard may come after the user went back: the form then opens nowhere.
    pushOrDelete(form);
}
