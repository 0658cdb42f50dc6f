#pragma once
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>

// The section index along the right edge of a table: its titles stacked in the middle;
// touching or dragging over a title reports the title's position.
class TableIndexBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;

    explicit TableIndexBar(QWidget* parent = nullptr);
    void setTitles(const QStringList& titles);
    QStringList titles() const { return titles_; }
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // Where the title at `index` is drawn.
    QRect titleRect(int index) const;
    std::function<void(int index)> onSelect;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int indexAt(int y) const;
    void report(int y);

    QStringList titles_;
    QColor textColor_{0, 122, 255};
    QColor backgroundColor_ = Qt::transparent;
    int lastIndex_ = -1;
};
