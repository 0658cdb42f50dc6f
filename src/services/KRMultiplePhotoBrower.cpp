/*
 * Puts a full-screen black browser on the key window, whose pages sit side by side in a horizontal
 * scroll area: one cell per address, each a screen wide. showImageWithUrls builds it, sets the
 * pages and the start page, then show flies the tapped picture from its source view to a fitted
 * rectangle before revealing the pages. The scroll bar value is the shared state. Scrolling
 * updates selectIndex_ and the title; the viewport's event filter turns drags into scrolling and
 * taps into disMiss, and settle snaps to a page. The flights, the fade and saving reuse
 * KRPhotoBrower's static helpers.
 */
#include "services/KRMultiplePhotoBrower.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "kits/PhotoAlbum.h"
#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/Fonts.h"
#include "services/KRPhotoBrower.h"
#include "services/KRPhotoBrowerCell.h"
#include "services/Look.h"

namespace {
// Movement below this many points is a tap, not a swipe.
constexpr int kTapSlop = 12;
// Duration of the snap to a page after a swipe is released.
constexpr int kPageSnapMs = 250;
}  // namespace

void KRMultiplePhotoBrower::showImageWithUrls(const QStringList& urls,
                                              const QList<QLabel*>& formImageViews,
                                              qint64 currentIndex) {
    // Without a key window or any address, no browser is made.
    Window* window = Application::shared().keyWindow();
    if (!window || urls.isEmpty()) return;
    auto* browser = new KRMultiplePhotoBrower();
    // The pages come first: their count sets the scroll range, and without it the start offset set
    // next would be clamped to 0.
    browser->setImgURLs(urls);
    // The index is clamped into the list: a start index of 7 among 3 addresses opens index 2,
    // titled 3/3.
    browser->setSelectIndex(std::clamp<qint64>(currentIndex, 0, urls.size() - 1));
    // Source views are held as QPointer, so one destroyed while the browser is open reads as null.
    for (QLabel* view : formImageViews) browser->fromImageViews_.append(view);
    window->addSubview(browser);
    browser->show();
}

KRMultiplePhotoBrower::KRMultiplePhotoBrower(QWidget* parent) : QWidget(parent) {
    setupView();
}

void KRMultiplePhotoBrower::setupView() {
    setObjectName("KRMultiplePhotoBrower");
    // Sized to the whole screen; one page is one screen width W, the unit all offsets below are
    // counted in.
    const int W = Screen::width();
    const int H = Screen::height();
    setGeometry(0, 0, W, H);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("#KRMultiplePhotoBrower { background-color: black; }");
    Gestures::onTap(this, [this] { disMiss(); });

    collectionView_ = new QScrollArea(this);
    collectionView_->setObjectName("KRMultiplePhotoBrowerPages");
    collectionView_->setGeometry(rect());
    collectionView_->setFrameShape(QFrame::NoFrame);
    collectionView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView_->setStyleSheet("background: transparent;");
    // Holds the cells side by side; it gets its width in setImgURLs.
    pages_ = new QWidget();
    pages_->resize(0, H);
    collectionView_->setWidget(pages_);
    // Mouse events on the viewport go to eventFilter, which turns drags into scroll bar values and
    // taps into closing.
    collectionView_->viewport()->installEventFilter(this);
    // Every offset change, from a drag, a snap or setSelectIndex, updates the page index and the
    // title.
    connect(collectionView_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int offset) { scrollViewDidScroll(offset); });

    titleLabel_ = new Label(this);
    titleLabel_->setObjectName("KRMultiplePhotoBrowerTitle");
    titleLabel_->setGeometry(0, 20, W, 44);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    titleLabel_->setStyleSheet("color: white; background: transparent;");

    saveButton_ = new QPushButton("保  存", this);
    // 20 points from the right and bottom edges: on a 375 x 667 screen it sits at (280, 617).
    saveButton_->setGeometry(W - 20 - 75, H - 20 - 30, 75, 30);
    saveButton_->setFont(Fonts::systemFont(look::kBodyFontSize));
    saveButton_->setStyleSheet(
        "QPushButton { color: white; background-color: rgb(28, 31, 36); border: none; "
        "border-radius: 3px; }");
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveImage(); });
}

void KRMultiplePhotoBrower::setImgURLs(const QStringList& urls) {
    imgURLs_ = urls;
    const int W = Screen::width();
    const int H = Screen::height();
    // W per address: 3 addresses on a 375-wide screen make pages 1125 wide.
    pages_->resize(W * urls.size(), H);
    // The offsets of the pages, known before the area is first laid out.
    collectionView_->horizontalScrollBar()->setRange(0, W * std::max<int>(0, urls.size() - 1));
    // A page step of one screen keeps page-wise scrolling on page offsets.
    collectionView_->horizontalScrollBar()->setPageStep(W);
    for (int i = 0; i < urls.size(); ++i) {
        auto* cell = new KRPhotoBrowerCell(pages_);
        // Cell i takes the slot at i * W, the offset that shows it.
        cell->setGeometry(i * W, 0, W, H);
        cell->setTargetURL(urls[i]);
        cells_.append(cell);
    }
}

void KRMultiplePhotoBrower::setSelectIndex(qint64 index) {
    selectIndex_ = index;
    // Setting the value emits valueChanged only when it changes, so the title is set here as well,
    // for the case where the offset is already there, such as index 0.
    collectionView_->horizontalScrollBar()->setValue(static_cast<int>(index * Screen::width()));
    showPageNumber(index);
}

void KRMultiplePhotoBrower::scrollViewDidScroll(int offset) {
    // Integer division rounds down, so a page stays current until the next is fully reached:
    // offset 560 on a 375-wide screen gives index 1. A negative offset counts as 0.
    selectIndex_ = std::max(0, offset) / Screen::width();
    showPageNumber(selectIndex_);
}

void KRMultiplePhotoBrower::showPageNumber(qint64 page) {
    // Counted from 1: index 0 of 3 reads 1/3.
    titleLabel_->setText(QString("%1/%2").arg(page + 1).arg(imgURLs_.size()));
}

QLabel* KRMultiplePhotoBrower::sourceViewAt(qint64 index) const {
    // Null for an index past the source list, or for a source view that has been destroyed.
    return index >= 0 && index < fromImageViews_.size() ? fromImageViews_[index].data() : nullptr;
}

void KRMultiplePhotoBrower::show() {
    // With no source, the helpers fall back: the flight starts from an empty rectangle and ends on
    // the full screen.
    QLabel* source = sourceViewAt(selectIndex_);
    const QRect from = KRPhotoBrower::sourceRect(source);
    endTempFrame_ = KRPhotoBrower::fittedRect(source);
    QLabel* flying = KRPhotoBrower::flyingImageView(from, source ? source->pixmap() : QPixmap());
    // The pages stay hidden during the flight, so only the flying copy moves.
    collectionView_->hide();
    // The whole browser fades in from transparent alongside the flight.
    QGraphicsOpacityEffect* fade = KRPhotoBrower::opacityOf(this, 0.0);
    Animations::animate(fade, "opacity", 1.0, KRPhotoBrower::kFlightMs, {}, Animations::easeIn());
    // The flying picture lies on the window: it goes at the end even when the browser went.
    Animations::animate(
        flying, "geometry", endTempFrame_.toRect(), KRPhotoBrower::kFlightMs,
        [flying, shown = boundTo(this,
                                 [this] {
                                     // Dropping the effect leaves the browser plainly opaque once
                                     // the fade has reached 1.
                                     setGraphicsEffect(nullptr);
                                     collectionView_->show();
                                 })]() mutable {
            // The flying copy is removed, and the pages appear where it landed.
            flying->hide();
            flying->deleteLater();
            shown();
        },
        Animations::easeIn());
}

void KRMultiplePhotoBrower::disMiss() {
    QLabel* source = sourceViewAt(selectIndex_);
    // With no source view, the picture shrinks into a zero-size rectangle at the centre of the
    // screen.
    const QRect to = source ? KRPhotoBrower::sourceRect(source)
                            : QRect(Screen::width() / 2, Screen::height() / 2, 0, 0);
    // The flight starts from endTempFrame_, the rectangle show computed, and carries the source
    // view's own picture.
    QLabel* flying =
        KRPhotoBrower::flyingImageView(endTempFrame_, source ? source->pixmap() : QPixmap());
    collectionView_->hide();
    // closeFlying fades the browser out and deletes it when the flight ends.
    KRPhotoBrower::closeFlying(this, flying, to);
}

void KRMultiplePhotoBrower::saveImage() {
    // Without album access, an alert is shown and nothing is saved.
    if (!KRPhotoBrower::checkAlbumPermission(this)) return;
    // With an empty list there is no current address.
    if (selectIndex_ < 0 || selectIndex_ >= imgURLs_.size()) return;
    // The picture saved is what its address gives now, not the copy the page shows.
    ImageLoader::shared().fetch(this, QUrl(imgURLs_[selectIndex_]), [this](const QImage& image) {
        // A failed fetch, or a save already under way, is ignored; only imageSavedToPhotosAlbum
        // clears isSaving_.
        if (image.isNull() || isSaving_) return;
        isSaving_ = true;
        // A picture saved after the browser closed is still reported, by the window.
        const QPointer<KRMultiplePhotoBrower> self(this);
        PhotoAlbum::writeImage(image, Application::shared().keyWindow(), [self](bool ok) {
            if (self)
                self->imageSavedToPhotosAlbum(ok);
            else
                KRPhotoBrower::reportSaved(ok);
        });
    });
}

void KRMultiplePhotoBrower::imageSavedToPhotosAlbum(bool ok) {
    // Clearing the flag lets another save start.
    isSaving_ = false;
    KRPhotoBrower::reportSaved(ok);
}

// A drag on the pages scrolls them with the finger; on release they settle on a page.
// A press and release without movement is a tap, which closes the browser.
bool KRMultiplePhotoBrower::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's events are handled here; anything else goes to the base class.
    if (watched != collectionView_->viewport()) return QWidget::eventFilter(watched, event);
    QScrollBar* bar = collectionView_->horizontalScrollBar();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press records the finger's x and the offset the drag is measured from; the event
            // is consumed so that the scroll area does not act on it.
            pressed_ = true;
            pressX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            pressOffset_ = bar->value();
            return true;
        case QEvent::MouseMove:
            // The offset follows the finger in reverse: a finger 50 points left of where it went
            // down, from offset 375, gives 425, toward the next page. Moves without a press are
            // swallowed.
            if (pressed_)
                bar->setValue(
                    pressOffset_ -
                    (static_cast<QMouseEvent*>(event)->position().toPoint().x() - pressX_));
            return true;
        case QEvent::MouseButtonRelease: {
            // A release with no recorded press is swallowed.
            if (!pressed_) return true;
            pressed_ = false;
            const int moved = static_cast<QMouseEvent*>(event)->position().toPoint().x() - pressX_;
            // Both the finger and the offset must stay under kTapSlop for a tap: 5 points with the
            // offset unchanged closes, while 20 points settles.
            if (std::abs(moved) < kTapSlop && std::abs(bar->value() - pressOffset_) < kTapSlop)
                disMiss();
            else
                settle(moved);
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// Settles on the next or previous page when the finger went a fifth of the screen that way,
// else back on the page the swipe started from.
void KRMultiplePhotoBrower::settle(int moved) {
    const int W = Screen::width();
    // The start page is the offset at the press, rounded down.
    const int startPage = pressOffset_ / W;
    int page = startPage;
    // A fifth of W is 75 on a 375-wide screen: moved -80 goes to the next page, while -60 stays.
    if (moved <= -W / 5) page = startPage + 1;
    if (moved >= W / 5) page = startPage - 1;
    // Clamped to the pages there are; with no address it stays 0.
    page = std::clamp(page, 0, std::max(0, static_cast<int>(imgURLs_.size()) - 1));
    // The animated value emits valueChanged, so the title follows the snap.
    Animations::animate(collectionView_->horizontalScrollBar(), "value", page * W, kPageSnapMs);
}
