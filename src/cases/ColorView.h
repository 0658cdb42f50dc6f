#pragma once
#include <QColor>
#include <QWidget>

// A view that fills itself with one colour (bars, lines and panels of the task detail).
class ColorView : public QWidget {
    Q_OBJECT
public:
    explicit ColorView(const QColor& colour, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};
