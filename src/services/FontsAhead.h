#pragma once
#include <QBasicTimer>
#include <QFont>
#include <QList>
#include <QObject>

// Loads fonts ahead of the screen that shows them, while the app waits for something else:
// a sample of Chinese and Latin text is laid out in each font, so the font file is opened,
// the font matched and its first glyphs measured on the GUI thread, which keeps them for the
// screen made afterwards. One font is loaded at a time, when the event loop has nothing else
// to do, so an answer that arrives meanwhile waits for one font at most. It ends with its
// parent, or by itself after the last font.
class FontsAhead : public QObject {
    Q_OBJECT
public:
    static void load(QObject* parent, const QList<QFont>& fonts);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    FontsAhead(QObject* parent, const QList<QFont>& fonts);
    QList<QFont> fonts_;
    qsizetype next_ = 0;
    // Runs at every turn of the event loop with nothing else to do.
    QBasicTimer idle_;
};
