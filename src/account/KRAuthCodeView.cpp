/*
 * Makes a four-digit code from the ten digit characters and draws it as a noisy picture. change()
 * picks the code; each paintEvent() then lays the fixed pale background, a fresh half-transparent
 * tint, the digits at random offsets and sizes, and ten random lines. The digit positions are
 * recorded anew on every paint, so digitOrigins() describes only the latest drawing.
 */
#include "account/KRAuthCodeView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>

#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kCodeLength = 4;
constexpr int kLines = 10;

// A whole number from 0 to `bound` - 1, or 0 when there is no room (`bound` of 0 or less).
int randomBelow(int bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(QRandomGenerator::global()->generate() % static_cast<quint32>(bound));
}

// A random colour of whole hundredths per channel with the given alpha.
QColor randomColor(double alpha) {
    return QColor::fromRgbF(randomBelow(100) / 100.0, randomBelow(100) / 100.0,
                            randomBelow(100) / 100.0, alpha);
}
}  // namespace

KRAuthCodeView::KRAuthCodeView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    backgroundColor_ = randomColor(0.2);
    change();
}

void KRAuthCodeView::change() {
    // The alphabet is refilled on every call, then four picks are made with repetition, so a code
    // such as "0330" is possible.
    changeArray_ = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    changeString_.clear();
    for (int i = 0; i < kCodeLength; ++i)
        changeString_ += changeArray_.at(randomBelow(int(changeArray_.size())));
}

void KRAuthCodeView::changeAuthCode() {
    change();
    update();
}

void KRAuthCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF r = rect();
    painter.fillRect(r, backgroundColor_);
    // Every drawing picks a new background of its own.
    painter.fillRect(r, randomColor(0.5));

    const QRect glyph =
        QFontMetrics(Fonts::systemFont(23))
            .boundingRect(QRect(0, 0, 20, height()), Qt::TextWordWrap | Qt::AlignLeft, "S");
    // An empty code draws no digits and leaves digitOrigins_ empty; the lines are still drawn.
    const int n = int(changeString_.size());
    digitOrigins_.clear();
    if (n > 0) {
        // Each digit gets an equal slot. With a width of 120 and a glyph width of 14, the slot is
        // 30 and the third digit starts at 60 plus 0 to 15. A glyph wider than the slot or taller
        // than the widget leaves a room of 0 or less, and randomBelow() then puts the digit at the
        // slot's left edge or at the top.
        const double slot = r.width() / n;
        const int roomX = static_cast<int>(slot - glyph.width());
        const int roomY = static_cast<int>(r.height() - glyph.height());
        painter.setPen(colorHex::colorWithHexString(look::kDarkText));
        for (int i = 0; i < n; ++i) {
            const QPoint origin(randomBelow(roomX) + static_cast<int>(i * slot),
                                randomBelow(roomY));
            digitOrigins_.append(origin);
            painter.setFont(Fonts::systemFont(18 + randomBelow(5)));
            painter.drawText(QRect(origin, QSize(glyph.width() * 2, height())),
                             Qt::AlignLeft | Qt::AlignTop, changeString_.mid(i, 1));
        }
    }

    const int w = static_cast<int>(r.width());
    const int h = static_cast<int>(r.height());
    for (int i = 0; i < kLines; ++i) {
        painter.setPen(QPen(randomColor(0.2), 1.0));
        painter.drawLine(QPoint(randomBelow(w), randomBelow(h)),
                         QPoint(randomBelow(w), randomBelow(h)));
    }
}
