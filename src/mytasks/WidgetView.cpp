/*
 * Builds the view for one form widget and routes the user's actions to a WidgetViewDelegate.
 * setDataModel takes the model once and builds the title, the bottom separator and a control
 * matching the widget type: a growing text entry with a prompt, a filled button with a display
 * label for choices and dates, or a photo slot with a clear button. bussinessString_, the earlier
 * answer, is read only while these controls are built. A choice, date or photo tap only informs
 * the delegate, whose results come back through changDetailLabelWith and showPhoto. locked() keeps
 * a widget from being edited when a case is edited again, unless the model's mfymfy allows it.
 */
#include "mytasks/WidgetView.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "mytasks/ViewStyle.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetViewDelegate.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/ImageView.h"
#include "platform/JsonValue.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"
#include "platform/TextView.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
const QString kTitleColor = QString(look::kStrongText);
const QString kPlaceholderColor = QString(look::kLightGreyText);
const QString kControlColor = QString(look::kPaleBackground);

// A local overload that takes a hex string instead of a QColor.
void setTextColor(QWidget* view, const QString& hex) {
    viewStyle::setTextColor(view, colorHex::colorWithHexString(hex));
}

// "txtmulti" shares the text entry with the single-line types; only "txtnum" gets the digits-only
// input hint.
bool isTextType(const QString& type) {
    return type == "txtline" || type == "txtnum" || type == "txtmulti";
}

// What shows of `picture` when it covers `pixels` keeping its proportions, smoothly scaled to
// exactly `pixels`: the photo slot draws it without scaling. Slow on a large picture.
QImage aspectFilled(const QImage& picture, const QSize& pixels) {
    if (picture.isNull() || pixels.isEmpty()) return QImage();
    // The largest part of the picture with the slot's proportions, centred. For a 4000x3000
    // picture and a 200x200 slot, the part is 3000x3000 cut at x 500, then scaled down to 200x200.
    // expandedTo keeps an extreme aspect ratio from giving an empty part.
    const QSize part = pixels.scaled(picture.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QRect cut(
        QPoint((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2), part);
    return picture.copy(cut).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

WidgetView::WidgetView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
}

// Title column width for the exact screen widths listed; any other width gives 120.
double WidgetView::titleWidthForScreenWidth(int screenWidth) {
    if (screenWidth == 375) return 127.5;
    if (screenWidth == 414) return 127;
    return 120;
}

QSizeF WidgetView::sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize) {
    // Empty text measures zero, so callers fall back to their own minimum heights.
    if (text.isEmpty()) return QSizeF(0, 0);
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(
        QRectF(0, 0, maxSize.width(), 1e7), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // Each dimension is clipped to maxSize; textViewDidChange passes a height cap of 120.
    return QSizeF(std::min(bounds.width(), maxSize.width()),
                  std::min(bounds.height(), maxSize.height()));
}

bool WidgetView::locked() const {
    // Locked only while editing an existing case, and only when the model's mfymfy flag does not
    // allow changes.
    return isEdit_ && !dataModel_->mfymfy;
}

void WidgetView::setDataModel(std::shared_ptr<WidgetModel> model) {
    // A null model, or any call after the first, is ignored, so the views are built only once.
    if (!model || dataModel_) return;
    dataModel_ = std::move(model);

    const int screenWidth = Screen::size().width();
    const double titleWidth = titleWidthForScreenWidth(screenWidth);
    buildTitle(titleWidth);

    bottomLine_ = new QWidget(this);
    bottomLine_->setObjectName("bottomLine");
    // The separator runs from x 15 to the screen's right edge and sits on the view's last pixel
    // row at build time.
    bottomLine_->setGeometry(15, height() - 1, screenWidth - 15, 1);
    fillBackground(bottomLine_, colorHex::colorWithHexString(look::kLightSeparator));

    // 25 is the 15 px left margin plus a 10 px gap after the title; the control ends 15 px before
    // the view's right edge.
    const int x = static_cast<int>(titleWidth + 25);
    const int controlWidth = width() - x - 15;
    const QString& type = dataModel_->type;
    if (isTextType(type)) {
        buildText(x, controlWidth);
    } else if (type == "ddldown") {
        buildChoice(x, controlWidth);
    } else if (type == "txtdate") {
        buildDate(x, controlWidth);
    } else if (type == "img") {
        buildPhoto(x);
    } else if (type == "lblwt") {
        // "lblwt" shows only its title, across the full width, with no control.
        titleLabel_->setGeometry(15, 15, width() - 30, height() - 20);
    }
}

void WidgetView::buildTitle(double titleWidth) {
    titleLabel_ = new Label(this);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setGeometry(15, 0, static_cast<int>(titleWidth), 50);
    titleLabel_->setWordWrap(true);
    titleLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    setTextColor(titleLabel_, kTitleColor);
    const QString& title = dataModel_->title1;
    // Only required widgets get the red star.
    if (!dataModel_->isnull) {
        titleLabel_->setText(title);
        return;
    }
    // The first "*" of the whole text is the red one.
    const QString full = title + "*";
    // The star is appended, so indexOf always finds one. If the title already contains "*", that
    // first star turns red and the appended one stays plain: "A*B" shows "A", a red star, then
    // "B*".
    const qsizetype star = full.indexOf('*');
    titleLabel_->setMarkup(full.left(star).toHtmlEscaped() +
                           QString("<span style=\"color:%1\">*</span>")
                               .arg(QString::fromLatin1(look::kWarningRed).toLower()) +
                           full.mid(star + 1).toHtmlEscaped());
}

void WidgetView::buildText(int x, int width) {
    textView_ = new TextView(this);
    textView_->setObjectName("textView");
    ViewTag::setTag(textView_, kTextViewTag);
    textView_->setGeometry(x, 10, width, 30);
    textView_->setFont(Fonts::systemFont(look::kRowFontSize));
    QPalette palette = textView_->palette();
    palette.setColor(QPalette::Text, colorHex::colorWithHexString(kTitleColor));
    palette.setColor(QPalette::Base, colorHex::colorWithHexString(kControlColor));
    textView_->setPalette(palette);
    if (dataModel_->type == "txtnum") textView_->setInputMethodHints(Qt::ImhDigitsOnly);

    placeholderLabel_ = new Label(textView_);
    placeholderLabel_->setObjectName("placeholderLabel");
    ViewTag::setTag(placeholderLabel_, kPlaceholderTag);
    placeholderLabel_->setGeometry(8, 1, width, 30);
    placeholderLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    setTextColor(placeholderLabel_, kPlaceholderColor);
    placeholderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholderLabel_->setText(dataModel_->text1.isEmpty() ? dataModel_->defaultStr
                                                           : dataModel_->text1);

    // An earlier answer fills the entry and hides the prompt.
    if (!bussinessString_.isEmpty()) {
        textView_->setText(bussinessString_);
        placeholderLabel_->hide();
    }
    // Editable only when the model allows changes on submit and the widget is not locked.
    textView_->setEditable(dataModel_->submitmfy && !locked());

    textView_->setShouldBeginEditing([] { return true; });
    textView_->setShouldChangeText([this](qsizetype from, qsizetype length, const QString& text) {
        return shouldChangeText(from, length, text);
    });
    textView_->setDidBeginEditing([this] {
        if (delegate_) delegate_->didBeginEditing(textView_);
    });
    textView_->setDidChange([this] { textViewDidChange(); });
    textView_->setDidEndEditing([this] { textViewDidEndEditing(); });
}

// The display label is the button's child and ignores the mouse, so clicks reach the button. It
// starts with text1 in the placeholder colour until a value is shown. Each call replaces
// displayLabel_, and setDataModel builds at most one such button.
QPushButton* WidgetView::addButtonWithLabel(int x, int width, bool multiline) {
    QPushButton* button =
        viewStyle::filledButton(this, colorHex::colorWithHexString(kControlColor));
    button->setObjectName("controlButton");
    button->setGeometry(x, 10, width, 30);
    button->setFocusPolicy(Qt::NoFocus);
    displayLabel_ = new Label(button);
    displayLabel_->setObjectName("displayLabel");
    ViewTag::setTag(displayLabel_, kDisplayLabelTag);
    displayLabel_->setGeometry(8, 0, width - 8, 30);
    displayLabel_->setFont(Fonts::systemFont(look::kRowFontSize));
    displayLabel_->setWordWrap(multiline);
    displayLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColor(displayLabel_, kPlaceholderColor);
    displayLabel_->setText(dataModel_->text1);
    button->setEnabled(!locked());
    return button;
}

void WidgetView::buildChoice(int x, int width) {
    choiceButton_ = addButtonWithLabel(x, width, true);
    connect(choiceButton_, &QPushButton::clicked, this, [this] { seltItem(); });
    // Restores the earlier selection from the stored comma-separated ids.
    currentSelectIndexs_ = WidgetView::chosenIndexes(*dataModel_, bussinessString_);
    if (currentSelectIndexs_.isEmpty()) return;
    QStringList texts;
    for (qint64 index : currentSelectIndexs_)
        texts << JsonValue::describe(dataModel_->items.at(index).toObject().value("text"));
    // Shows one line per selected option; changDetailLabelWith then makes the label and button 30
    // px tall per line.
    displayLabel_->setText(texts.join('\n'));
    viewStyle::setTextColor(displayLabel_, colorHex::colorWithHexString(kTitleColor));
    changDetailLabelWith(currentSelectIndexs_);
}

// Turns a comma-separated answer of option ids into indexes into items, in the answer's order.
// Each id takes the first option with that id that is not already chosen, and unknown ids are
// dropped. With option ids 3, 5 and 7, the answer "7,3,9" gives [2, 0]; "3,3" gives [0] when only
// one option has id 3.
QList<qint64> WidgetView::chosenIndexes(const WidgetModel& model, const QString& answer) {
    QList<qint64> chosen;
    if (answer.isEmpty()) return chosen;
    const QStringList ids = answer.split(',');
    for (const QString& id : ids) {
        for (qsizetype i = 0; i < model.items.size(); ++i) {
            if (JsonValue::describe(model.items.at(i).toObject().value("id")) != id ||
                chosen.contains(i))
                continue;
            chosen.append(i);
            break;
        }
    }
    return chosen;
}

void WidgetView::buildDate(int x, int width) {
    choiceButton_ = addButtonWithLabel(x, width, false);
    connect(choiceButton_, &QPushButton::clicked, this, [this] { dateButtonClick(); });
    // An earlier date answer is shown as plain text in the title colour.
    if (bussinessString_.isEmpty()) return;
    displayLabel_->setText(bussinessString_);
    setTextColor(displayLabel_, kTitleColor);
}

void WidgetView::buildPhoto(int x) {
    imageView_ = new ImageView(this);
    imageView_->setObjectName("imageView");
    ViewTag::setTag(imageView_, kImageViewTag);
    // A 100x100 slot that starts with the upload picture.
    imageView_->setGeometry(x, 10, 100, 100);
    imageView_->setContentMode(ImageView::AspectFill);
    imageView_->setImage(AppImages::imageNamed("formupload"));
    Gestures::onTap(imageView_, [this] { didTapImageView(); });
    // A locked widget's slot ignores mouse input.
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents, locked());

    clearButton_ = viewStyle::iconButton(this, AppImages::imageNamed("x_alt"), QSize(15, 15));
    clearButton_->setObjectName("clearButton");
    ViewTag::setTag(clearButton_, kClearButtonTag);
    // The 15x15 clear button sits in the slot's top-right corner: x + 85 + 15 = x + 100.
    clearButton_->setGeometry(x + 85, 10, 15, 15);
    clearButton_->setFocusPolicy(Qt::NoFocus);
    clearButton_->hide();
    connect(clearButton_, &QPushButton::clicked, this, [this] { imageClearButtonClick(); });

    if (bussinessString_.isEmpty()) return;
    // The earlier answer is appended to the stored image URL prefix to form the address loaded
    // below.
    const QString prefix = storedText(StoredKey::kImgURLHeader);
    // The guard means a load that finishes after the slot was destroyed changes nothing.
    QPointer<ImageView> target(imageView_);
    // Removes the upload picture while the stored one loads.
    imageView_->setImage(QPixmap());
    ImageLoader::shared().load(imageView_, QUrl(prefix + bussinessString_),
                               [target](const QImage& image) {
                                   if (target && !image.isNull())
                                       target->setImage(QPixmap::fromImage(image));
                               });
    clearButton_->show();
}

bool WidgetView::shouldChangeText(qsizetype, qsizetype, const QString& text) const {
    // For an isonly widget, a non-empty insertion is refused once the text holds kUniqueLength
    // characters, including replacing a selection. Deletions, which insert empty text, are always
    // allowed.
    return !(textView_->text().size() >= kUniqueLength && dataModel_->isonly && !text.isEmpty());
}

void WidgetView::textViewDidChange() {
    const QString text = textView_->text();
    placeholderLabel_->setVisible(text.isEmpty());
    // Text that still exceeds the limit, such as a paste, is cut to length. The cut is skipped
    // while the input method holds uncommitted text and happens on a later change.
    if (dataModel_->isonly && text.size() > kUniqueLength && !textView_->hasMarkedText()) {
        textView_->setText(text.left(kUniqueLength));  // runs this again with the cut text
        textView_->moveCursor(QTextCursor::End);
        return;
    }
    // The text wraps inside the text view's margins, so it is measured at that width.
    const double margin = 2 * textView_->document()->documentMargin();
    const QSizeF size =
        sizeWithText(text, textView_->font(), QSizeF(textView_->width() - margin, 120));
    // The entry is the text height plus 10, at least 30 px. A measured 47.3 gives 57, empty text
    // gives 30, and the 120 cap limits it to 130.
    const int h = static_cast<int>(std::max(size.height() + 10, 30.0));
    textView_->setGeometry(textView_->x(), textView_->y(), textView_->width(), h);
    // The separator sits 9 px below the entry's bottom.
    bottomLine_->move(bottomLine_->x(), textView_->y() + h + 9);
    // Reports the row height to the delegate: the entry starts at y 10 and the separator ends just
    // below, hence h + 20.
    if (delegate_) delegate_->didChangeTextInWidgetView(this, h + 20, dataModel_);
}

void WidgetView::textViewDidEndEditing() {
    // Scrolls back to the first line when editing ends.
    textView_->verticalScrollBar()->setValue(0);
}

void WidgetView::selfTouch() {
    if (delegate_) delegate_->didTouchOutTextField();
}

// Ends text editing elsewhere first, then gives the delegate the label to fill, whether several
// options may be chosen, and the current selection.
void WidgetView::seltItem() {
    if (!delegate_) return;
    delegate_->didTouchOutTextField();
    delegate_->needToShowItems(dataModel_, displayLabel_, dataModel_->ismultiple,
                               currentSelectIndexs_);
}

void WidgetView::dateButtonClick() {
    if (!delegate_) return;
    delegate_->didTouchOutTextField();
    // The second argument says whether a date is already shown, which is the case once the label
    // no longer holds its prompt text1.
    delegate_->needToSetDateForLabel(displayLabel_, displayLabel_->text() != dataModel_->text1,
                                     JsonValue::integerValue(dataModel_->datetype), dataModel_);
}

void WidgetView::didTapImageView() {
    if (!delegate_) return;
    delegate_->didTouchOutTextField();
    delegate_->needToSelectImageFor(this, dataModel_);
}

void WidgetView::showPhoto(const QImage& photo) {
    // Cancels any pending load of the stored picture so that it cannot overwrite the new photo.
    forgetStoredPicture();
    photo_ = photo;
    clearButton_->show();
    const qreal ratio = imageView_->devicePixelRatioF();
    // The slot's size in device pixels, so the scaled picture stays sharp on high-density screens.
    const QSize pixels = (QSizeF(imageView_->size()) * ratio).toSize();
    // The image's cache key identifies this photo, to recognise stale results when the worker
    // answers.
    const qint64 shown = photo.cacheKey();
    // The view is this one's child: the answer arrives only while both live.
    runOnWorker(
        imageView_, [photo, pixels] { return aspectFilled(photo, pixels); },
        [this, shown, ratio](const QImage& slot) {
            if (photo_.cacheKey() != shown) return;  // cleared or taken again meanwhile
            QPixmap pixmap = QPixmap::fromImage(slot);
            pixmap.setDevicePixelRatio(ratio);
            imageView_->setImage(pixmap);
        });
}

QImage WidgetView::photo() const {
    // When no photo was taken here, returns the slot's current picture: the loaded stored one or
    // the upload placeholder.
    return photo_.isNull() ? imageView_->image().toImage() : photo_;
}

// The stored answer's picture, when it is still on its way, no longer belongs in the slot.
void WidgetView::forgetStoredPicture() {
    ImageLoader::shared().cancel(imageView_);
}

// Cancels a pending load, forgets the photo, restores the upload picture and tells the delegate
// that the answer was cleared.
void WidgetView::imageClearButtonClick() {
    forgetStoredPicture();
    photo_ = QImage();
    imageView_->setImage(AppImages::imageNamed("formupload"));
    if (delegate_) delegate_->didClearImageForWidgetInfo(dataModel_);
    clearButton_->hide();
}

void WidgetView::changDetailLabelWith(const QList<qint64>& indexs) {
    currentSelectIndexs_ = indexs;
    if (!displayLabel_) return;
    // 30 px per selected option, and 30 when none is selected, so three options give 90.
    const int h = indexs.isEmpty() ? 30 : static_cast<int>(30 * indexs.size());
    displayLabel_->setGeometry(displayLabel_->x(), displayLabel_->y(), displayLabel_->width(), h);
    QWidget* button = displayLabel_->parentWidget();
    button->setGeometry(button->x(), button->y(), button->width(), h);
    // Moves the separator to the view's current bottom; this method does not change the view's own
    // height.
    bottomLine_->move(bottomLine_->x(), height() - 1);
}
