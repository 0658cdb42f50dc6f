#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// A view that shows the box a style sheet of its declarations draws (a border, rounded
// corners, a fill), copied from a kept picture of it (see drawBox); its children draw over it.
class BoxView : public QWidget {
public:
    explicit BoxView(const QString& declarations, QWidget* parent = nullptr);

    // The opaque colour the view stands on, for a look of a translucent border; none by
    // default.
    void setGround(const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString declarations_;
    QColor ground_;
};
