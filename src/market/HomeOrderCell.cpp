/*
 * Builds and fills one market task row. The constructor lays out every child at fixed offsets for
 * the screen width. setOrderModel then stores the task and runs fill helpers that each read the
 * stored model, so the model must be stored first. Tag labels are pooled in tags_: addTag hands
 * them out in order and fillTags hides the leftovers. Measured tag widths are cached in one
 * function-local table shared by all rows. paintEvent hands the cell's ground colour to the boxed
 * widgets before the base class paints.
 */
#include "market/HomeOrderCell.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QRegion>
#include <QUrl>
#include <algorithm>

#include "kits/ImageLoader.h"
#include "platform/BoxView.h"
#include "platform/BoxedLabel.h"
#include "platform/LabelLine.h"
#include "platform/LaidOutLabel.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Saturating.h"
#include "platform/Screen.h"
#include "platform/TextColor.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kTagHeight = 20;
constexpr int kTagGap = 6;
constexpr int kProgressHeight = 14;
// The track spans the screen less this much at 100 %.
constexpr int kTrackInset = 123;
const char kTeamPlaceholder[] = "team_DefaultAvatar";

// Makes a LaidOutLabel at `frame`; a null `colour` keeps the default text colour, which
// awakeFromNib later replaces for these labels.
Label* newLabel(QWidget* parent, const QRect& frame, int fontSize, const char* colour) {
    auto* label = new LaidOutLabel(parent);
    label->setGeometry(frame);
    label->setFont(Fonts::systemFont(fontSize));
    if (colour) setTextColor(label, colorHex::colorWithHexString(colour));
    return label;
}

// The look arguments go before the parent in View's constructor, so newView<BoxView>(p, f, n,
// sheet) builds BoxView(sheet, p); with no look it builds View(p).
template <class View, class... Look>
View* newView(QWidget* parent, const QRect& frame, const QString& name, const Look&... look) {
    auto* view = new View(look..., parent);
    view->setObjectName(name);
    view->setGeometry(frame);
    return view;
}

// The looks of the row's boxes, drawn as these style sheets draw them.
QString tagLook() {
    return QString("border: 1px solid %1; border-radius: %2px;")
        .arg(look::kSeparator)
        .arg(look::kSmallCornerRadius);
}
QString trackLook() {
    return QStringLiteral(
        "background: transparent; border: 1px solid rgba(252, 105, 33, 128); border-radius: 7px;");
}
QString fillLook() {
    return QString("background: %1; border-radius: 7px;").arg(look::kBrandOrange);
}

// The width of `text` in the tag font, measured within `maxWidth` x 20 points as a label
// that may wrap would take it. The tags are a few city and category names, measured once
// each (rows are made on the GUI thread alone).
int measuredWidth(const QString& text, int maxWidth) {
    // Keyed by font key, a NUL separator and the cut text, plus maxWidth; the NUL keeps a font key
    // and a text from running into each other. The same text measured within a different maxWidth
    // gets its own entry.
    static QHash<QPair<QString, int>, int> widths;
    const QFont font = Fonts::systemFont(look::kTagFontSize);
    const QString measured = LabelLine::cut(text, maxWidth);
    const QPair<QString, int> key(font.key() + QChar(0) + measured, maxWidth);
    if (const auto known = widths.constFind(key); known != widths.constEnd()) return *known;
    const QFontMetrics metrics(font);
    const QRect box =
        metrics.boundingRect(QRect(0, 0, maxWidth, kTagHeight), Qt::TextWrapAnywhere, measured);
    // Capped at maxWidth: a text whose box is 130 wide within 100 gives 100, and with the caller's
    // 10 points of padding its tag is 110 wide.
    const int width = std::min(box.width(), maxWidth);
    widths.insert(key, width);
    return width;
}
}  // namespace

HomeOrderCell::HomeOrderCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    buildViews();
    awakeFromNib();
}

void HomeOrderCell::buildViews() {
    const int w = Screen::width();
    // The row takes its fixed height before the children are placed at their fixed vertical
    // offsets.
    resize(w, kRowHeight);
    setSelectionStyle(SelectionStyleNone);
    QWidget* content = contentView();
    pnameLabel_ =
        newLabel(content, QRect(look::kRowMargin, 15, w - 150, 20), look::kTitleFontSize, nullptr);
    pnameLabel_->setObjectName("pnameLabel");
    moneyLabel_ = newLabel(content, QRect(w - 135, 15, 120, 20), look::kTitleFontSize, nullptr);
    moneyLabel_->setObjectName("MoneyLabel");
    moneyLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flagView_ = newView<QWidget>(
        content, QRect(look::kRowMargin, 45, w - 2 * look::kRowMargin, kTagHeight), "flagView");
    // The fill starts with zero width inside the track. The percentage label is a child of the
    // fill, so it stays centred in and clipped to the filled part.
    progressView_ =
        newView<BoxView>(content, QRect(look::kRowMargin, 78, w - kTrackInset, kProgressHeight),
                         "progressView", trackLook());
    proSubView_ =
        newView<BoxView>(progressView_, QRect(0, 0, 0, kProgressHeight), "proSubView", fillLook());
    presentLabel_ = newLabel(proSubView_, QRect(0, 0, 0, kProgressHeight), 10, look::kWhite);
    presentLabel_->setObjectName("presentLabel");
    presentLabel_->setAlignment(Qt::AlignCenter);
    // The count label is 83 wide and right-aligned at w - 98, so it also ends 15 points from the
    // right edge, beside the track.
    countLabel_ = newLabel(content, QRect(w - 98, 75, 83, 20), look::kSmallFontSize, nullptr);
    countLabel_->setObjectName("countLabel");
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateLabel_ = newLabel(content, QRect(look::kRowMargin, 100, w - 2 * look::kRowMargin, 16),
                          look::kSmallFontSize, nullptr);
    dateLabel_->setObjectName("dateLabel");
    sepLine_ = newView<BoxView>(content, QRect(look::kRowMargin, 124, w - 2 * look::kRowMargin, 1),
                                "sepLine", QString("background: %1;").arg(look::kCellSeparator));
    teamIcon_ = new RoundPictureLabel(content);
    teamIcon_->setObjectName("teamIcon");
    teamIcon_->setGeometry(look::kRowMargin, 130, 20, 20);
    teamIcon_->setScaledContents(true);
    teamNameLabel_ = newLabel(content, QRect(43, 130, w - 58, 20), look::kCaptionFontSize, nullptr);
    teamNameLabel_->setObjectName("teamNameLabel");
}

void HomeOrderCell::awakeFromNib() {
    auto colour = [](QLabel* label, const char* hex) {
        setTextColor(label, colorHex::colorWithHexString(hex));
    };
    colour(pnameLabel_, look::kDarkText);
    colour(moneyLabel_, look::kBrandOrange);
    colour(countLabel_, look::kBodyText);
    colour(dateLabel_, look::kBodyText);
    colour(teamNameLabel_, look::kBodyText);
    countLabel_->setFont(Fonts::systemFont(look::kSmallFontSize));
    dateLabel_->setFont(Fonts::systemFont(look::kSmallFontSize));
    // The separator's height is kept in the field that sepLineHeight() reports, and the line is
    // resized to match it.
    sepLineHeight_ = 1;
    sepLine_->resize(sepLine_->width(), int(sepLineHeight_));
}

void HomeOrderCell::paintEvent(QPaintEvent* event) {
    // The boxes are kept drawn over the colour the cell fills itself with.
    const QColor ground = groundColor();
    progressView_->setGround(ground);
    for (BoxedLabel* tag : tags_) tag->setGround(ground);
    TableCell::paintEvent(event);
}

// The model is stored first because every fill helper reads orderModel_ rather than `model`.
void HomeOrderCell::setOrderModel(const HomeOrderModel& model) {
    orderModel_ = model;
    pnameLabel_->setText(model.pname);
    fillMoney();
    fillTeam();
    fillCopies();
    // The replace calls work on copies, so a date of the form YYYY-MM-DD shows as YYYY.MM.DD and
    // the stored model keeps its dashes.
    dateLabel_->setText(QString(model.starttime).replace('-', '.') + "-" +
                        QString(model.endtime).replace('-', '.'));
    fillTags();
}

// An empty commission shows "--". Without a unit the text is set plain; with one it is set as
// markup.
void HomeOrderCell::fillMoney() {
    const QString money =
        orderModel_.commdesc.isEmpty() ? QStringLiteral("--") : orderModel_.commdesc;
    const QString& unit = orderModel_.unit;
    if (unit.isEmpty()) {
        moneyLabel_->setText(money);
        return;
    }
    // The first "/unit" of the whole text is set off in grey at 12 points.
    const QString full = money + "/" + unit;
    const QString tail = "/" + unit;
    // indexOf finds the first match: money "3/day" with unit "day" gives "3/day/day", so the first
    // "/day" turns grey and the second stays plain after it.
    const qsizetype at = full.indexOf(tail);
    const QString html = full.left(at).toHtmlEscaped() +
                         QString("<span style=\"color:%1; font-size:%2px\">")
                             .arg(look::kBodyText)
                             .arg(look::kSmallFontSize) +
                         tail.toHtmlEscaped() + "</span>" +
                         full.mid(at + tail.size()).toHtmlEscaped();
    // The label keeps the title font as its base, and only the span's font-size makes the tail
    // smaller.
    moneyLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    moneyLabel_->setMarkup(html);
}

void HomeOrderCell::fillTeam() {
    teamNameLabel_->setText(orderModel_.compname);
    const QPixmap placeholder = AppImages::imageNamed(kTeamPlaceholder);
    if (orderModel_.headportrait.isEmpty()) {
        // A load that a former task of this reused cell started must not land here.
        ImageLoader::shared().cancel(teamIcon_);
        teamIcon_->setPixmap(placeholder);
        return;
    }
    // With a picture address, the address goes to the shared loader together with the placeholder.
    ImageLoader::shared().setImage(teamIcon_, QUrl(orderModel_.headportrait), placeholder);
}

// Fills the count label and the progress bar from totlecount and count.
void HomeOrderCell::fillCopies() {
    const qint64 total = orderModel_.totlecount;
    const qint64 open = orderModel_.count;
    // The saturating subtraction keeps extreme counts from overflowing. If count exceeds
    // totlecount, taken goes negative and the clamps below turn it into an empty bar.
    const qint64 taken = Saturating::sub(total, open);
    // Ten thousand or more open copies show a capped text, and a negative count shows 0.
    countLabel_->setText(open >= 10000 ? QStringLiteral("剩余9999+张")
                                       : QStringLiteral("剩余%1张").arg(std::max<qint64>(open, 0)));
    // A task without copies shows an empty bar; counts out of range keep the bar on its
    // track.
    float ratio = 0.0f;
    qint64 percent = 0;
    if (total > 0) {
        // For example, total 200 and open 50 give taken 150, ratio 0.75 and percent 75. On a
        // 375-wide screen the fill is then 0.75 * (375 - 123) = 189 points.
        ratio = std::clamp(float(taken) / float(total), 0.0f, 1.0f);
        percent = std::clamp<qint64>(Saturating::mulDiv(taken, 100, total), 0, 100);
    }
    const int screenWidth = Screen::width();
    const qreal minimum = screenWidth <= 375 ? 28 : 25;
    // The fill never gets narrower than 28 points (25 on screens wider than 375), so even 0 %
    // leaves a stub that holds the percentage label.
    setSubProWidth(std::max<qreal>(ratio * (screenWidth - kTrackInset), minimum));
    presentLabel_->setText(QStringLiteral("%1%").arg(percent));
}

// The exact width is kept in subProWidth_, while the fill and its label get the rounded width.
void HomeOrderCell::setSubProWidth(qreal width) {
    subProWidth_ = width;
    const int shown = qRound(width);
    proSubView_->resize(shown, kProgressHeight);
    presentLabel_->resize(shown, kProgressHeight);
}

QString HomeOrderCell::cityNameForID(const QString& code) const {
    // Starts as an empty, non-null text; the loop keeps no early exit, so the last matching city
    // sets the name.
    QString name = QStringLiteral("");
    for (const WorkCityModel& city : cityArray_)
        if (city.bdcode == code) name = city.name;
    return name;
}

// For example, arealist "a,b,c" with cities "b,c" gives b and c when the stored city is "x", but
// only c when the stored city is "c". The order always follows arealist.
QStringList HomeOrderCell::shownCityCodes() const {
    const QStringList areas = orderModel_.arealist.split(',');
    const QString current = storedText(StoredKey::kCityID);
    if (areas.contains(current)) return {current};
    const QStringList codes = orderModel_.cities.split(',');
    QStringList shown;
    for (const QString& area : areas)
        if (codes.contains(area)) shown.append(area);
    return shown;
}

// A tag that is new gets the current ground colour at once, because paintEvent only updates tags
// that already exist.
int HomeOrderCell::addTag(const QString& text, int x, int width) {
    // Tags of the task shown before are reused in order; only a longer row makes more.
    if (usedTags_ == tags_.size()) {
        auto* tag = new BoxedLabel(tagLook(), 1, flagView_);
        setTextColor(tag, colorHex::colorWithHexString(look::kBodyText));
        tag->setFont(Fonts::systemFont(look::kTagFontSize));
        tag->setAlignment(Qt::AlignCenter);
        tag->setGround(groundColor());
        tags_.append(tag);
    }
    QLabel* tag = tags_.at(usedTags_++);
    tag->setText(text);
    tag->setGeometry(x, 0, width, kTagHeight);
    tag->show();
    return x + width + kTagGap;
}

void HomeOrderCell::fillTags() {
    usedTags_ = 0;
    int x = 0;
    // An arealist of exactly "0" gets one fixed 45-wide tag in place of city tags.
    if (orderModel_.arealist == QLatin1String("0")) {
        x = addTag(QStringLiteral("全国"), x, 45);
    } else {
        for (const QString& code : shownCityCodes()) {
            // City names are cut to four characters and measured within 100 points. A code with no
            // name in the city list makes no tag.
            const QString name = cityNameForID(code).left(4);
            if (!name.isEmpty()) x = addTag(name, x, measuredWidth(name, 100) + 10);
        }
    }
    // The category is never shortened.
    addTag(orderModel_.skuname, x, measuredWidth(orderModel_.skuname, 200) + 10);
    // Tags left over from a longer earlier row are hidden, not deleted, so a later row can reuse
    // them.
    for (qsizetype i = usedTags_; i < tags_.size(); ++i) tags_.at(i)->hide();
}
