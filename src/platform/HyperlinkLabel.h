#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QTextDocument>
#include <QWidget>
#include <functional>

// A label that draws wrapped text with some ranges marked as links and reports a tap on a
// link with that link's address.
class HyperlinkLabel : public QWidget {
    Q_OBJECT
public:
    struct Link {
        QString address;
        int start = 0;
        int length = 0;
    };

    explicit HyperlinkLabel(QWidget* parent = nullptr);

    // The whole text in one colour and font, lines `lineSpacing` points apart.
    void setText(const QString& text, const QColor& color, const QFont& font, qreal lineSpacing);
    QString text() const { return document_.toPlainText(); }
    // Marks each link's range in `color`; a tap inside a range reports its address.
    void setLinks(const QList<Link>& links, const QColor& color);
    const QList<Link>& links() const { return links_; }
    // The colour drawn at a character of the text.
    QColor colorAt(int position) const;
    // Where the first character of a link lies in the label.
    QRect rectForLink(int index) const;

    void setTapHandler(std::function<void(const QString& address)> handler) {
        tapHandler_ = std::move(handler);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTextDocument document_;
    QList<Link> links_;
    std::function<void(const QString&)> tapHandler_;
};
