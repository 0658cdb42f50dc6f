/*
 * Shows a file on one of three stacked pages: read-only text, a scaled picture, or a note with the
 * file's name. showFile sets path_, kind_ and the current page. A path that is not a regular file,
 * a file over kMaxShownBytes, a text file that cannot be opened, or a picture that fails to decode
 * all fall back to the note. The picture is kept unscaled in picture_ and scaled again from it on
 * each resize.
 */
#include "platform/DocumentView.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QStringDecoder>

#include "platform/FillBackground.h"
#include "platform/Label.h"

namespace {
QString decodeText(const QByteArray& bytes) {
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}
}  // namespace

DocumentView::DocumentView(QWidget* parent)
    : QWidget(parent),
      stack_(new QStackedLayout(this)),
      textView_(new QPlainTextEdit(this)),
      pictureView_(new Label(this)),
      noteLabel_(new Label(this)) {
    fillBackground(this, Qt::white);
    textView_->setObjectName("documentText");
    textView_->setReadOnly(true);
    textView_->setFrameShape(QFrame::NoFrame);
    pictureView_->setObjectName("documentPicture");
    pictureView_->setAlignment(Qt::AlignCenter);
    noteLabel_->setObjectName("documentNote");
    noteLabel_->setAlignment(Qt::AlignCenter);
    noteLabel_->setWordWrap(true);
    stack_->addWidget(textView_);
    stack_->addWidget(pictureView_);
    stack_->addWidget(noteLabel_);
}

QString DocumentView::text() const {
    return kind_ == Kind::Text ? textView_->toPlainText() : QString();
}

void DocumentView::showUnsupported(const QString& path) {
    kind_ = Kind::Unsupported;
    noteLabel_->setText(QFileInfo(path).fileName() + "\n\n无法预览此文件");
    stack_->setCurrentWidget(noteLabel_);
}

void DocumentView::showFile(const QString& path) {
    path_ = path;
    const QFileInfo info(path);
    // The size check comes before any reading, so a file over 32 MiB is never read into memory.
    if (!info.isFile() || info.size() > kMaxShownBytes) {
        showUnsupported(path);
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // inherits also matches types the MIME database derives from text/plain, so those show as text
    // too.
    if (type.inherits("text/plain")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            showUnsupported(path);
            return;
        }
        kind_ = Kind::Text;
        textView_->setPlainText(decodeText(file.readAll()));
        stack_->setCurrentWidget(textView_);
        return;
    }
    QImageReader reader(path);
    // Only image/ types are decoded; any other type, like a picture that fails to decode, leaves a
    // null image and the note page.
    const QImage picture = type.name().startsWith("image/") ? reader.read() : QImage();
    if (picture.isNull()) {
        showUnsupported(path);
        return;
    }
    kind_ = Kind::Picture;
    // Kept at full size so each fit scales from the original and not from an earlier, smaller
    // copy.
    picture_ = QPixmap::fromImage(picture);
    fitPicture();
    stack_->setCurrentWidget(pictureView_);
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPicture();
}

// The whole picture, as large as fits, never stretched.
void DocumentView::fitPicture() {
    // Skipped while the widget has no size, since scaling to an empty size would give a null
    // pixmap.
    if (picture_.isNull() || width() <= 0 || height() <= 0) return;
    pictureView_->setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
