/*
 * Paints a panel of keys in one of three layouts and swallows every mouse event that lands on it.
 * setLayout stores the layout and asks for a repaint; paintEvent then picks the key list for that
 * layout, builds it from the widget's current size and draws each key with drawKey. The geometry
 * is rebuilt on each paint, so a resize needs no extra call, and layout_ is the panel's only
 * state.
 */
#include "platform/KeyboardStandIn.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

namespace {
const QColor kBoard(0xD1, 0xD4, 0xD9);
const QColor kKey(0xFF, 0xFF, 0xFF);
const QColor kFunctionKey(0xAB, 0xB0, 0xBA);
const QColor kShadow(0x89, 0x8A, 0x8D);
const QColor kLabel(0x20, 0x20, 0x20);
constexpr int kRows = 4;
constexpr qreal kKeyGap = 6;   // between keys of a row
constexpr qreal kRowGap = 11;  // between rows
constexpr qreal kEdge = 3;     // at the left and right edges
constexpr qreal kTop = 8;
constexpr qreal kBottom = 4;

struct Key {
    QRectF frame;
    QString label;
    bool function = false;
};

void drawKey(QPainter& painter, const Key& key) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadow);
    // The shadow is the key's shape moved one pixel down and drawn first, so only a thin strip of
    // it shows below the key.
    painter.drawRoundedRect(key.frame.translated(0, 1), 5, 5);
    painter.setBrush(key.function ? kFunctionKey : kKey);
    painter.drawRoundedRect(key.frame, 5, 5);
    painter.setPen(kLabel);
    painter.drawText(key.frame, Qt::AlignCenter, key.label);
}

// The keys of a full board laid out over `size`: three rows of keys between a shift-like key
// and the delete key in the third, and a row with the switch key, the space bar and return.
QList<Key> boardKeys(const QSize& size, const std::array<QString, 3>& rows,
                     const QString& thirdRowKey, const QString& switchKey) {
    // Four rows share the height left after the top and bottom margins and three row gaps: at 216
    // high, (216 - 8 - 4 - 33) / 4 = 42.75.
    const qreal rowHeight = (size.height() - kTop - kBottom - kRowGap * (kRows - 1)) / kRows;
    // A key's width is set so that ten keys and nine gaps fill the width inside the edges: at 375
    // wide, (375 - 6 - 54) / 10 = 31.5.
    const qreal keyWidth = (size.width() - 2 * kEdge - kKeyGap * 9) / 10;
    QList<Key> keys;
    for (int row = 0; row < 3; ++row) {
        const QString& line = rows.at(row);
        const qreal y = kTop + row * (rowHeight + kRowGap);
        const qreal rowWidth = line.size() * keyWidth + (line.size() - 1) * kKeyGap;
        // Shorter rows are centred. A ten-key row at 375 wide is 369 across, so x0 is 3, the edge;
        // a nine-key row is 331.5 across and starts at 21.75.
        const qreal x0 = (size.width() - rowWidth) / 2;
        for (int i = 0; i < line.size(); ++i)
            keys.append(
                {QRectF(x0 + i * (keyWidth + kKeyGap), y, keyWidth, rowHeight), line.at(i)});
        if (row == 2) {
            // The two side keys fill what the centred row leaves on each side: seven keys give x0
            // = 59.25 and side keys 50.25 wide.
            const qreal side = x0 - kKeyGap - kEdge;
            keys.append({QRectF(kEdge, y, side, rowHeight), thirdRowKey, true});
            keys.append({QRectF(size.width() - kEdge - side, y, side, rowHeight),
                         QStringLiteral("⌫"), true});
        }
    }
    const qreal y = kTop + 3 * (rowHeight + kRowGap);
    // The switch key is as wide as two keys and their gap, and the space bar takes whatever lies
    // between it and the return key.
    const qreal small = keyWidth * 2 + kKeyGap;
    const qreal returnWidth = keyWidth * 2.5;
    keys.append({QRectF(kEdge, y, small, rowHeight), switchKey, true});
    const qreal spaceLeft = kEdge + small + kKeyGap;
    const qreal spaceRight = size.width() - kEdge - returnWidth - kKeyGap;
    keys.append({QRectF(spaceLeft, y, spaceRight - spaceLeft, rowHeight), QStringLiteral("空格")});
    keys.append(
        {QRectF(spaceRight + kKeyGap, y, returnWidth, rowHeight), QStringLiteral("换行"), true});
    return keys;
}

QList<Key> letterKeys(const QSize& size) {
    return boardKeys(
        size,
        {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")},
        QStringLiteral("⇧"), QStringLiteral("123"));
}

// The board's page of digits and punctuation, for amounts and the like.
QList<Key> digitAndPunctuationKeys(const QSize& size) {
    return boardKeys(
        size, {QStringLiteral("1234567890"), QStringLiteral("-/:;()¥@“”"), QStringLiteral(".,?!'")},
        QStringLiteral("#+="), QStringLiteral("ABC"));
}

// The keys of the number pad: three columns of digits, the last row with an empty place on
// the left, the 0 and the delete key.
QList<Key> numberPadKeys(const QSize& size) {
    constexpr int kColumns = 3;
    const std::array<QString, 12> labels{"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "⌫"};
    const qreal rowHeight = (size.height() - kTop - kBottom - kRowGap * (kRows - 1)) / kRows;
    const qreal keyWidth = (size.width() - 2 * kEdge - kKeyGap * (kColumns - 1)) / kColumns;
    QList<Key> keys;
    for (int i = 0; i < int(labels.size()); ++i) {
        // The empty label leaves its place blank, so the 0 stays in the middle column of the last
        // row.
        if (labels.at(i).isEmpty()) continue;
        const int row = i / kColumns;
        const int column = i % kColumns;
        keys.append({QRectF(kEdge + column * (keyWidth + kKeyGap),
                            kTop + row * (rowHeight + kRowGap), keyWidth, rowHeight),
                     labels.at(i), i == int(labels.size()) - 1});
    }
    return keys;
}
}  // namespace

KeyboardStandIn::KeyboardStandIn(QWidget* parent) : QWidget(parent) {
    setObjectName("keyboardStandIn");
    // The panel never takes the focus, so the text input keeps it and goes on taking typing.
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyboardStandIn::setLayout(Layout layout) {
    // An unchanged layout schedules no repaint.
    if (layout_ == layout) return;
    layout_ = layout;
    update();
}

void KeyboardStandIn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBoard);
    QFont labels = font();
    // Labels scale with the panel's height, 18 pixels at 216 high, and never go below 12.
    labels.setPixelSize(qMax(12, height() / 12));
    painter.setFont(labels);
    const QList<Key> keys = layout_ == Layout::NumberPad ? numberPadKeys(size())
                            : layout_ == Layout::NumbersAndPunctuation
                                ? digitAndPunctuationKeys(size())
                                : letterKeys(size());
    for (const Key& key : keys) drawKey(painter, key);
}

void KeyboardStandIn::mousePressEvent(QMouseEvent* event) {
    // Accepting each mouse event keeps it from reaching the parent widget below the panel.
    event->accept();
}

void KeyboardStandIn::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void KeyboardStandIn::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void KeyboardStandIn::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
