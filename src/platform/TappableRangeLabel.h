#pragma once
#include <QColor>
#include <QList>
#include <QTextDocument>
#include <QWidget>
#include <functional>

// A label of styled text in which given ranges can be tapped: a range is highlighted while
// it is touched, and a touch that ends on it without having moved calls the handler with
// the range and its text. Its height follows its width (heightForWidth).
class TappableRangeLabel : public QWidget {
    Q_OBJECT
public:
    struct Range {
        int start = 0;
        int length = 0;
    };
    using Handler = std::function<void(const Range& range, const QString& text)>;

    explicit TappableRangeLabel(QWidget* parent = nullptr);

    // The text, in one font, colour and line spacing (extra points between lines).
    void setText(const QString& text, const QFont& font, const QColor& color,
                 qreal lineSpacing = 0);
    QString text() const { return text_; }
    // Draws the range in its own colour (the font stays).
    void setRangeColor(const Range& range, const QColor& color);
    // The ranges that take taps; a new text drops them.
    void setSelectableRanges(const QList<Range>& ranges, const QColor& highlight);
    QList<Range> selectableRanges() const { return ranges_; }
    void setSelectionHandler(Handler handler) { handler_ = std::move(handler); }
    // The colour a range is drawn in (the text's colour unless set).
    QColor colorAt(int position) const;

    // Where the range's first character lies, in the label's coordinates.
    QRect rectForRange(const Range& range) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    int rangeAt(const QPoint& point) const;

    QString text_;
    QFont font_;
    QColor color_;
    qreal lineSpacing_ = 0;
    QList<QPair<Range, QColor>> colours_;
    QList<Range> ranges_;
    QColor highlight_;
    Handler handler_;
    mutable QTextDocument document_;
    // The last height asked for and its width: a table asks a row's height again and again
    // while it lays its rows out, and each other width lays the whole text out twice.
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
    int pressed_ = -1;
    QPoint pressPoint_;
    bool moved_ = false;
};
