/*
 * Draws a horizontal step indicator. The constructor and setStepCount store the count, the current
 * index and the titles, and both call creatSubView. creatSubView discards the previous drawing and
 * builds a fresh content widget of columns, circles, titles and arrows. Columns are spaced by the
 * screen width rather than by the widget's own width.
 */
#include "registration/StepView.h"

#include <algorithm>

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// More steps than fit a phone's width are not drawn.
constexpr qint64 kMostSteps = 64;

QLabel* imageLabel(const QString& image, const QRect& frame, QWidget* parent) {
    auto* view = new Label(parent);
    view->setObjectName(image);
    view->setScaledContents(true);
    view->setPixmap(AppImages::imageNamed(image));
    view->setGeometry(frame);
    return view;
}
}  // namespace

StepView::StepView(const QRect& frame, qint64 stepCount, qint64 currentIndex,
                   const QStringList& titles, QWidget* parent)
    : QWidget(parent), stepCount_(stepCount), currentStepIndex_(currentIndex), titleArray_(titles) {
    setObjectName("StepView");
    setGeometry(frame);
    fillBackground(this, colorHex::colorWithHexString(look::kWhite));
    creatSubView();
}

void StepView::setStepCount(qint64 stepCount, qint64 currentIndex, const QStringList& titles) {
    stepCount_ = stepCount;
    currentStepIndex_ = currentIndex;
    titleArray_ = titles;
    creatSubView();
}

void StepView::creatSubView() {
    // Deleting the old content widget takes all earlier circles, titles and arrows with it, so
    // repeated calls do not stack drawings.
    delete content_;
    content_ = new QWidget(this);
    content_->setGeometry(rect());
    content_->show();
    // At most kMostSteps columns are drawn; a count of zero or below leaves the content empty.
    const qint64 n = std::min(stepCount_, kMostSteps);
    if (n < 1) return;
    const double W = Screen::width();
    const int H = height();
    // P is the width per step, and m is a margin scaled from 20 at a screen 375 wide. With W 375
    // and 5 steps, P is 75 and m is 20, so column i sits at 20 + 75i with width 35, and its circle
    // sits 4 into it.
    const double P = W / double(n);
    const double m = 20.0 * W / 375.0;
    const bool withTitles = titleArray_.size() == n;
    for (qint64 i = 0; i < n; ++i) {
        // Steps up to and including currentStepIndex_ count as reached; a negative index reaches
        // none.
        const bool reached = i <= currentStepIndex_;
        auto* column = new QWidget(content_);
        column->setObjectName(QString("step%1").arg(i));
        column->setGeometry(qRound(m + i * P), 0, qRound(P - 2 * m), H);
        const int circleX = (column->width() - 26) / 2;
        const int circleY = (H - 26) / 2;
        imageLabel(reached ? "circle_o" : "circle", QRect(circleX, circleY, 26, 26), column);
        // The title spans the whole column, reaching past the container on both sides.
        auto* title = new Label(withTitles ? titleArray_.at(int(i)) : QString(), content_);
        title->setObjectName(QString("stepTitle%1").arg(i));
        title->setFont(Fonts::systemFont(look::kSmallFontSize));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QString("color: %1; background: transparent;")
                                 .arg(reached ? look::kBrandOrange : look::kGreyText));
        title->setGeometry(qRound(i * P), circleY + 26 + 5, qRound(P), 15);
        if (i + 1 < n) {
            // The arrow is centred on the boundary between columns i and i + 1, at x 75 for the
            // first arrow in the example above.
            const int cx = qRound((i + 1) * P);
            imageLabel(i > currentStepIndex_ ? "advance" : "advance_o",
                       QRect(cx - 10, H / 2 - 10, 20, 20), content_);
        }
    }
    // Children added after content_ was shown stay hidden in Qt until shown, so each one is shown
    // here.
    for (QWidget* child : content_->findChildren<QWidget*>()) child->show();
}
