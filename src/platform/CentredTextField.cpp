#include "platform/CentredTextField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

CentredTextField::CentredTextField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
}

void CentredTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Unfocused, the line edit draws the placeholder itself.
    if (!hasFocus() || !text().isEmpty() || placeholderText().isEmpty()) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setPen(palette().placeholderText().color());
    painter.drawText(contents, Qt::AlignCenter,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, contents.width()));
}
