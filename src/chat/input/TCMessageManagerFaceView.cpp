/*
 * Assembles the emoji keyboard from two face pages side by side in a paging scroll view, with a
 * page indicator under it and a send button, and relays each face tap from a page to its own
 * delegate.
 */
#include "chat/input/TCMessageManagerFaceView.h"

#include <QPushButton>

#include "chat/input/TCFaceView.h"
#include "platform/PageControl.h"
#include "services/Look.h"

namespace {
constexpr int kPages = 2;
// The offset that makes one page, whatever the panel's width.
constexpr double kPageStep = 320.0;
}  // namespace

TCMessageManagerFaceView::TCMessageManagerFaceView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    // setup sizes everything from width() and height(), so the geometry has to be set first.
    setup();
}

void TCMessageManagerFaceView::setup() {
    setObjectName(QStringLiteral("TCMessageManagerFaceView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QString("#TCMessageManagerFaceView { background: %1; }").arg(look::kChatBackground));
    const int w = width();
    const int h = height();
    scrollView_ = new ScrollView(this);
    scrollView_->setGeometry(0, 5, w, h - 76);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBackgroundColor(QColor(248, 248, 255));
    // The content is two panel widths wide and each page sits at page × width, so one page fills
    // the visible area.
    scrollView_->setContentSize(QSizeF(kPages * w, h - 76));
    scrollView_->setScrollDelegate(this);
    for (int page = 0; page < kPages; ++page) {
        auto* faces =
            new TCFaceView(QRect(page * w, 0, w, h - 76), page, scrollView_->contentView());
        faces->setObjectName(QStringLiteral("facePage%1").arg(page));
        faces->setDelegate(this);
    }
    pageControl_ = new PageControl(this);
    // bottom() is the last row inside the scroll view, so adding 1 puts the indicator right below
    // it.
    pageControl_->setGeometry(0, scrollView_->geometry().bottom() + 1, w, 30);
    pageControl_->setNumberOfPages(kPages);
    pageControl_->setCurrentPage(0);
    pageControl_->setPageIndicatorTintColor(Qt::lightGray);
    pageControl_->setCurrentPageIndicatorTintColor(Qt::gray);
    sendButton_ = new QPushButton(QStringLiteral("发送"), this);
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    sendButton_->setFocusPolicy(Qt::NoFocus);
    sendButton_->setGeometry(w - 50, h - 30, 50, 30);
    sendButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
            .arg(look::kBrandOrange));
}

void TCMessageManagerFaceView::scrollViewDidScroll(ScrollView* scrollView) {
    // The offset is truncated to a whole page: 0 to 319 shows page 0, and 320 or more shows page
    // 1.
    pageControl_->setCurrentPage(int(scrollView->contentOffset().x() / kPageStep));
}

void TCMessageManagerFaceView::didSelecteFace(const QString& face, bool andIsSelecteDelete) {
    if (delegate_) delegate_->SendTheFaceStr(face, andIsSelecteDelete);
}
