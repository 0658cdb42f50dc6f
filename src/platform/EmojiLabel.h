#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRegularExpression>
#include <QWidget>
#include <memory>
#include <stop_token>
#include <vector>

class QTextDocument;
class QThread;

// A text laid out once for labels to draw as it is, made by EmojiLabel::layOutText. A long
// text is laid out as pieces of whole lines, one document each, drawn one under the other: a
// document lays a text of many lines, or one very long line, out in time that grows faster
// than the text. A very long line is cut into pieces where it wraps.
struct LaidOutText {
    LaidOutText();
    ~LaidOutText();
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    struct Piece {
        std::unique_ptr<QTextDocument> document;
        // Where the piece's top is drawn, and its height (the document's, kept so that a
        // paint finds the pieces it shows without asking every document for its size).
        qreal top = 0;
        qreal height = 0;
        // The piece goes on with the line the piece before ends in (a long line cut where
        // it wraps), instead of after a line break.
        bool continuesLine = false;
    };
    std::vector<Piece> pieces;
    QString text;
    QStringList links;
    int faces = 0;
    // What sizeThatFits tells for `maxWidth`, and the font it was laid out in.
    QSize size;
    int maxWidth = 0;
    QFont font;
};

// A label for chat text: every face code that matches the face pattern and is listed in
// the face table is drawn as the face's picture, and web links, phone numbers, e-mail
// addresses (and, when asked, @-names and #topics#) are marked as links. Lines break as
// Chinese is set: between characters, but no line begins with closing punctuation or ends
// with opening punctuation (a run too long for a line breaks anywhere). The label draws from its
// top left corner; sizeThatFits tells the room its text needs.
class EmojiLabel : public QWidget {
    Q_OBJECT
public:
    // How a label marks its text up and draws it.
    struct Style {
        QFont font;
        QColor color = Qt::black;
        QString facePattern;
        // Face code text -> picture path (a resource path such as ":/KFEmoticon/emoji_1.svg").
        QHash<QString, QString> faceTable;
        bool mentionsAndTopics = false;
    };

    explicit EmojiLabel(QWidget* parent = nullptr);
    ~EmojiLabel() override;

    void setFaceTable(const QHash<QString, QString>& table);
    void setFacePattern(const QString& pattern);
    void setDetectsMentionsAndTopics(bool detects);
    void setTextFont(const QFont& font);
    void setTextColor(const QColor& color);
    QColor textColor() const { return style_.color; }
    void setStyle(const Style& style);

    void setEmojiText(const QString& text);
    QString emojiText() const { return text_; }
    // The text as drawn, each drawn face as one U+FFFC.
    QString plainText() const;
    // The texts marked as links, in their order.
    QStringList links() const;
    // The text of each line as it is drawn (a face as U+FFFC).
    QStringList lines() const;
    // How many faces are drawn as pictures.
    int faceCount() const;

    // The size the text needs within `maxWidth`: as wide as its longest line (at most
    // maxWidth) and as high as its lines.
    QSize sizeThatFits(int maxWidth) const;

    // Lays `text` out as a label of `style` does within `maxWidth`. Safe on any thread; the
    // document is handed to `owner` (the thread of the labels that draw it). A short text
    // keeps its glyphs once drawn, so that it is not shaped again at every draw. Once `stop`
    // is asked, the work stops before its next piece and gives none.
    static std::shared_ptr<const LaidOutText> layOutText(const QString& text, const Style& style,
                                                         int maxWidth, QThread* owner,
                                                         const std::stop_token& stop = {});
    // Shows a text laid out before, as it is, until another text is set.
    void setLaidOutText(std::shared_ptr<const LaidOutText> laidOut);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text is marked up again when it is next measured, drawn or read.
    void changed();
    void ensureBuilt() const;
    void rebuild();
    void layOut(qreal width) const;

    Style style_;
    QRegularExpression facePattern_;
    QString text_;
    QStringList links_;
    int faces_ = 0;
    bool stale_ = true;
    QTextDocument* document_;
    std::shared_ptr<const LaidOutText> laidOut_;
};
