#pragma once
#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QWidget>

class QTextDocument;

// A label for chat text: every face code that matches the face pattern and is listed in
// the face table is drawn as the face's picture, and web links, phone numbers, e-mail
// addresses (and, when asked, @-names and #topics#) are marked as links. Lines wrap at
// any character. The label draws from its top left corner; sizeThatFits tells the room its
// text needs.
class EmojiLabel : public QWidget {
    Q_OBJECT
public:
    explicit EmojiLabel(QWidget* parent = nullptr);
    ~EmojiLabel() override;

    // Face code text -> picture path (a resource path such as ":/KFEmoticon/emoji_1.svg").
    void setFaceTable(const QHash<QString, QString>& table);
    void setFacePattern(const QString& pattern);
    void setDetectsMentionsAndTopics(bool detects);
    void setTextFont(const QFont& font);
    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }

    void setEmojiText(const QString& text);
    QString emojiText() const { return text_; }
    // The text as drawn, each drawn face as one U+FFFC.
    QString plainText() const;
    // The texts marked as links, in their order.
    QStringList links() const { return links_; }
    // How many faces are drawn as pictures.
    int faceCount() const { return faces_; }

    // The size the text needs within `maxWidth`: as wide as its longest line (at most
    // maxWidth) and as high as its lines.
    QSize sizeThatFits(int maxWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QString markedHtml(const QString& plain);

    QHash<QString, QString> faceTable_;
    QRegularExpression facePattern_;
    bool mentionsAndTopics_ = false;
    QColor color_ = Qt::black;
    QString text_;
    QStringList links_;
    int faces_ = 0;
    QTextDocument* document_;
};
