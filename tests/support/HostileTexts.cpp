/*
 * Builds the table of outside texts a screen must show as they are, and watches whether showing
 * them read anything. A Reads object saves a small picture in its own temporary folder, watches it
 * with inotify for openings, and counts the fake back end's requests for one path. texts() points
 * two of the pictures at that file and that path. anyRead() drains the inotify events and compares
 * the request count with the count it last saw, so each call reports only reads since the previous
 * one.
 */
#include "support/HostileTexts.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <array>

#include "support/FakeBackend.h"
#include "support/Ui.h"

namespace hostile {
namespace {
// The path of the back end that a picture points at.
const char kAskedPath[] = "/hostile-picture.png";
// One line of 1 MB (in UTF-8 as in UTF-16 units), marked up as bold.
QString oneMegabyteLine() {
    const QString open = QStringLiteral("<b>");
    const QString close = QStringLiteral("</b>");
    // The tags count toward the megabyte: 1048576 minus 3 and minus 4 gives 1048569 x's, so the
    // whole string is 1048576 characters. All of them are ASCII, so the size is the same in UTF-8
    // bytes and UTF-16 units.
    return open + QString(1024 * 1024 - open.size() - close.size(), QLatin1Char('x')) + close;
}
}  // namespace

Reads::Reads(const FakeBackend& backend) : backend_(backend) {
    picture_ = folder_.filePath(QStringLiteral("picture.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(picture_);
    // The descriptor is non-blocking, so anyRead() can drain it without waiting. If inotify_init1
    // fails, watch_ stays negative and only back-end requests are counted.
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0) inotify_add_watch(watch_, QFile::encodeName(picture_).constData(), IN_OPEN);
    // Requests made before this object existed form the baseline, so they do not count as reads.
    askedBefore_ = backend_.requests(QLatin1String(kAskedPath)).size();
}

Reads::~Reads() {
    if (watch_ >= 0) close(watch_);
}

QList<Text> Reads::texts() const {
    const QString file = QUrl::fromLocalFile(picture_).toString();
    // The path is appended to the back end's base URL without its leading slash.
    const QString asked = backend_.baseUrl() + QLatin1String(kAskedPath).mid(1);
    return {
        {"picture of a file", QStringLiteral("<img src=\"%1\">").arg(file)},
        {"picture of a back end's path", QStringLiteral("<img src=\"%1\">").arg(asked)},
        {"picture of a closed port", QStringLiteral("<img src=\"http://127.0.0.1:9/x\">")},
        {"link", QStringLiteral("<a href=\"%1\">点这里</a>").arg(asked)},
        {"bold", QStringLiteral("<b>粗体</b>")},
        {"entity", QStringLiteral("&lt;b&gt; 1 &lt; 2")},
        {"one line of 1 MB", oneMegabyteLine(), true},
        // Read as markup, this one holds the window for ever.
        {"picture of /dev/zero", QStringLiteral("<img src=\"file:///dev/zero\">")},
    };
}

bool Reads::anyRead() {
    bool opened = false;
    std::array<char, 4096> events{};
    if (watch_ >= 0)
        while (read(watch_, events.data(), events.size()) > 0) opened = true;
    const qsizetype asked = backend_.requests(QLatin1String(kAskedPath)).size();
    const bool fetched = asked > askedBefore_;
    // Moving the baseline means the next call sees only later requests.
    askedBefore_ = asked;
    return opened || fetched;
}

bool showsLabel(QWidget* root, const QString& text) {
    return !ui::findAllByText<QLabel>(root, text).isEmpty();
}

// Fails when no label holds the text, and for each label that reads it in any format other than
// plain text.
void expectShownAsText(QWidget* root, const QString& text) {
    const QList<QLabel*> labels = ui::findAllByText<QLabel>(root, text);
    EXPECT_FALSE(labels.isEmpty()) << "no label shows the text";
    for (const QLabel* label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}
}  // namespace hostile
