#pragma once

#include "platform/Label.h"

// A label of one line of plain text that ends a text too wide for it with "…" inside its
// bounds, as the phone's one-line labels do, where a QLabel cuts the last glyph through at
// its edge; text() stays the whole text.
class ElidingLabel : public Label {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
