#pragma once
#include <QColor>
#include <QString>

#include "platform/LaidOutLabel.h"

// A label of one line of text inside the box a style sheet of its declarations draws (a
// border, rounded corners, a fill), copied from a kept picture of it (see drawBox); the text
// keeps clear of the border as under the style sheet.
class BoxedLabel : public LaidOutLabel {
public:
    BoxedLabel(const QString& declarations, int borderWidth, QWidget* parent = nullptr);

    // The opaque colour the label stands on: a label's border is drawn twice, so its
    // antialiased edges blend with what lies beneath; none by default.
    void setGround(const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString declarations_;
    QColor ground_;
};
