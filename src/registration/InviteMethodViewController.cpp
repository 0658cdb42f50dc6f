/*
 * Shows the team creator's choice of how members join, as a table of three cards under a question
 * header, and saves the whole team-creation record when a card is tapped. The table calls back
 * into this controller as its data source and delegate. A tap stores the row as joinType and
 * starts the save, which the base step sends with fields read from the shared IdentityModel. An
 * answer whose payload is a team id opens the registered invitation screen with that id and the
 * same model.
 */
#include "registration/InviteMethodViewController.h"

#include <QGraphicsDropShadowEffect>
#include <QLoggingCategory>

#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/LogCategories.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "shell/IdentityModel.h"

namespace {
// Tag that marks the card inside a cell's content view, so that a reused cell's old card can be
// found and removed.
constexpr int kCardTag = 1001;
}  // namespace

InviteMethodViewController::InviteMethodViewController(QObject* parent)
    : WizardStepViewController(parent),
      dataArray_{"允许任何人加入", "需要验证后加入", "只允许邀请加入"} {}

void InviteMethodViewController::setUI() {
    const int W = Screen::width();
    auto* progress = new QWidget(view());
    progress->setObjectName("progressFill");
    QColor orange = colorHex::colorWithHexString(look::kBrandOrange);
    // A full-width bar at 70% opacity; this step's progress fraction is 1.0, so the fill spans the
    // screen.
    orange.setAlphaF(0.7);
    fillBackground(progress, orange);
    progress->setGeometry(0, look::kNavigationBarHeight, W, 6);
    progress->show();

    auto* table = new TableView(TableView::StylePlain, view());
    table->setObjectName("methodTable");
    table->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    table->setSeparatorStyle(TableView::SeparatorStyleNone);
    table->setGeometry(0, 70, W, Screen::height() - 70);
    table->setDataSource(this);
    table->setDelegate(this);
    // Compact screens get an 80-high header and others 120; the question is centred across it with
    // 40 points on each side.
    QWidget* header = greyView(W, isCompact() ? 80 : 120);
    auto* label = new Label("最后一步，请您设置下团队成员加入方式", header);
    label->setObjectName("questionLabel");
    label->setFont(Fonts::systemFont(look::kQuestionFontSize));
    label->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(40, 0, W - 80, header->height());
    table->setTableHeaderView(header);
    table->show();
    tableView_ = table;
}

int InviteMethodViewController::numberOfRowsInSection(TableView*, int) {
    return int(dataArray_.size());
}

TableCell* InviteMethodViewController::cellForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("cellIden");
    if (!cell) cell = new TableCell(TableCell::StyleDefault, "cellIden");
    cell->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A reused cell still holds the card of the row it last showed; deleting that card by tag
    // first keeps cards from stacking.
    delete ViewTag::viewWithTag(cell->contentView(), kCardTag);
    // Rows outside the list get a blank cell instead of a card.
    if (indexPath.row < 0 || indexPath.row >= dataArray_.size()) return cell;

    const int W = tableView->width();
    auto* card = new QWidget(cell->contentView());
    card->setObjectName("methodCard");
    ViewTag::setTag(card, kCardTag);
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QString("#methodCard { background: white; border: 1px solid %1; border-radius: %2px; }")
            .arg(look::kSeparator)
            .arg(look::kSmallCornerRadius));
    // The card sits 20 points in from each side and is 70 high in an 80-high row, which leaves 10
    // below as the gap to the next card.
    card->setGeometry(20, 0, W - 40, 70);
    // The card lets clicks through so that they reach the cell and select the row.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(3);
    QColor grey(Qt::lightGray);
    grey.setAlphaF(0.8);
    shadow->setColor(grey);
    card->setGraphicsEffect(shadow);
    auto* text = new Label(dataArray_.at(indexPath.row), card);
    text->setFont(Fonts::systemFont(look::kTitleFontSize));
    text->setStyleSheet(
        QString("color: %1; background: transparent; border: none;").arg(look::kBodyText));
    // The text takes the card width less 30 on the left and 70 on the right for the arrow. For
    // example, a 320-wide table gives a 280-wide card, a 180-wide text and the arrow at x 222,
    // both centred in the 70 height.
    text->setGeometry(30, (70 - 30) / 2, card->width() - 30 - 70, 30);
    auto* arrow = new Label(card);
    arrow->setPixmap(AppImages::imageNamed("Arrow").scaled(28, 28, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    arrow->setStyleSheet("background: transparent; border: none;");
    arrow->setGeometry(card->width() - 30 - 28, (70 - 28) / 2, 28, 28);
    card->show();
    return cell;
}

qreal InviteMethodViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 80;
}

void InviteMethodViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Taps are ignored while a save is under way.
    if (isSending() || indexPath.row < 0 || indexPath.row >= dataArray_.size()) return;
    // Rows 0, 1 and 2 become joinType "1", "2" and "3", in the order of dataArray_.
    identityModel()->setJoinType(QString::number(indexPath.row + 1));
    callSaveIdentityInfo();
}

void InviteMethodViewController::callSaveIdentityInfo() {
    const std::shared_ptr<IdentityModel> record = identityModel();
    // Sends every field of the record, with joinType turned into an integer; the second argument
    // is the success message.
    WizardStepViewController::callSaveIdentityInfo(
        {{"userName", record->userName()},
         {"sex", record->sex()},
         {"birth", record->birth()},
         {"skuList", record->skuList()},
         {"pdName", record->pdName()},
         {"cityList", record->cityList()},
         {"joinType", JsonValue::integerValue(record->joinType())},
         {"headPortrait", record->headPortrait()},
         {"compHeadPortrait", record->compHeadPortrait()}},
        "设置成功",
        boundTo(this,
                [this](const QJsonObject& answer) {
                    // The payload, turned into text, is the new team's id.
                    showInvitation(JsonValue::describe(Envelope::payload(answer)));
                }),
        [](const QJsonObject& answer) {
            // A team id names a team only as a decimal number that fits 64 bits.
            if (RegularTool::decimalId(JsonValue::describe(Envelope::payload(answer)))) return true;
            // When the payload is not such an id, the failure message is shown here and false is
            // returned to the base step.
            HUDTool::showErrorOnTheWindow("设置失败，请重试", 1.0);
            return false;
        });
}

void InviteMethodViewController::showInvitation(const QString& teamId) {
    // Created by its registered name; when none is registered, a warning is logged and the user
    // stays on this step.
    ViewController* next = ClassRegistry::create("InviteWayViewController");
    if (!next) {
        qCWarning(lcRegistration) << "no invitation screen is registered";
        return;
    }
    next->setProperty("teamId", teamId);
    // The model is handed on only when the screen is a RootViewController; the team id goes as the
    // dynamic property teamId in either case.
    if (auto* screen = qobject_cast<RootViewController*>(next))
        screen->setIdentityModel(identityModel());
    pushOrDelete(next);
}
