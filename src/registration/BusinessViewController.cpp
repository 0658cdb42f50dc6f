/*
 * The business-choice step. Rows toggle ticks, up to three, and the ticked categories' ids go into
 * submitArray_ in tick order while a label under the question shows the count. nextStep joins the
 * ids with commas into the identity and sends them. When no notification types are enabled, it
 * first shows an alert: ignoring it sends anyway, and the other button opens the system settings
 * and leaves the step as it was. prompting_ keeps the next button from changing or firing while
 * the alert is up.
 */
#include "registration/BusinessViewController.h"

#include <QUrl>

#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "registration/JobTimeViewController.h"
#include "registration/SelectRegionViewController.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "shell/IdentityModel.h"

namespace {
constexpr qint64 kMostTicks = 3;
const QString kNoTicks = QStringLiteral("(最多选3项)");
}  // namespace

BusinessViewController::BusinessViewController(QObject* parent)
    : BusinessListViewController(parent) {}

QString BusinessViewController::questionText() const {
    return ID() == 0 ? "为了更好的帮助您推荐业务,请告诉我您擅长的业务技能?"
                     : "为了提高推送质量,请告诉我你的团队擅长的技能?";
}

void BusinessViewController::setUI() {
    // The tick count restarts with each build of the UI.
    mark_ = 0;
    BusinessListViewController::setUI();
    creatNextButton("下一步", [this] { nextStep(); });
    bringProgressToFront();
}

void BusinessViewController::headerBuilt(QWidget* header, QLabel* question) {
    auto* label = new Label(kNoTicks, header);
    label->setObjectName("quantityLabel");
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, question->geometry().bottom() + 1 + 5, header->width(), 20);
    quantityLabel_ = label;
}

QString BusinessViewController::markFor(const MasterBusinessModel& category) const {
    return category.isSelect ? "Selected_large" : "unselect_large";
}

void BusinessViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                     const IndexPath& indexPath) {
    const std::shared_ptr<MasterBusinessModel> category = categoryAt(indexPath);
    if (!category) return;
    if (category->isSelect) {
        category->isSelect = false;
        tableView->reloadRowsAtIndexPaths({indexPath});
        submitArray_.removeOne(category->Id);
        --mark_;
        // The count is clamped at zero, and with nothing ticked the next button is turned off.
        if (mark_ <= 0) {
            mark_ = 0;
            // While sending, or while the alert is up, the button's state is left alone.
            if (!isSending() && !prompting_) setNextButtonEnabled(false);
        }
    } else if (mark_ < kMostTicks) {
        submitArray_.append(category->Id);
        if (!isSending() && !prompting_) setNextButtonEnabled(true);
        category->isSelect = true;
        tableView->reloadRowsAtIndexPaths({indexPath});
        ++mark_;
    } else {
        // A fourth tick is refused: the row stays unticked and the count label unchanged.
        return;
    }
    showCount();
}

void BusinessViewController::showCount() {
    if (mark_ == 0) {
        quantityLabel_->setText(kNoTicks);
        return;
    }
    // "(已选 N/3 项)" with the count digit (index 4) in blue.
    const QString text = QString("(已选 %1/3 项)").arg(mark_);
    // Each piece is HTML-escaped so it stays literal. For 2 the pieces are "(已选 ", "2" and "/3
    // 项)".
    quantityLabel_->setMarkup(QString("%1<span style=\"color:%4\">%2</span>%3")
                                  .arg(text.left(4).toHtmlEscaped(), text.mid(4, 1).toHtmlEscaped(),
                                       text.mid(5).toHtmlEscaped(),
                                       QLatin1String(look::kLinkBlue)));
}

void BusinessViewController::nextStep() {
    // Ignores taps while sending or prompting, and when nothing is ticked.
    if (isSending() || prompting_ || submitArray_.isEmpty()) return;
    identityModel()->setSkuList(submitArray_.join(","));
    // Zero notification types means notifications are off, which brings up the alert instead of
    // sending.
    if (Application::shared().currentUserNotificationTypes() != 0) {
        send();
    } else {
        setNotification();
    }
}

void BusinessViewController::setNotification() {
    prompting_ = true;
    setNextButtonInteractive(false);
    auto* alert = new VTAlertView("通知消息未开启",
                                  "我们发现您的通知消息关闭了,这会导致您错过很多赚钱机会和重要通知",
                                  1, 0, view(), {"忽略", "去开启"});
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 0);
    // Index 0 is the ignore button and sends at once. The other opens the settings and hands the
    // next button back to following the input.
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        prompting_ = false;
        if (index == 0) {
            send();
            return;
        }
        Application::shared().openURL(QUrl(Application::kOpenSettingsURLString));
        nextButtonFollowsInput();
    }));
}

void BusinessViewController::send() {
    callUpdateIdentityInfo("skuList", identityModel()->skuList());
}

ViewController* BusinessViewController::makeNextStep() {
    // ID() 0 leads to JobTimeViewController, and any other value to SelectRegionViewController.
    if (ID() == 0) return new JobTimeViewController();
    return new SelectRegionViewController();
}
