#pragma once
#include <QFont>
#include <QString>

#include "platform/Label.h"

// A label of plain text whose lines break between words, and inside a word that is longer
// than a line, as the phone's labels wrap; heightForText measures a text the same way, so a
// row sized by it holds every line the label draws.
class WrappingLabel : public Label {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    // The text with a line break wherever it wraps within `width`.
    static QString wrapped(const QString& text, const QFont& font, int width);
    // The height of the wrapped text's lines.
    static int heightForText(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};
