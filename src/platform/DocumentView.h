#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

// The platform's document viewer: shows a local file read-only. Text files are shown as
// text (their byte-order mark decides the encoding, UTF-8 otherwise), pictures as pictures,
// anything else by its name with a note that it cannot be shown. Files are only read.
class DocumentView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, Text, Picture, Unsupported };

    explicit DocumentView(QWidget* parent = nullptr);

    void showFile(const QString& path);
    QString path() const { return path_; }
    Kind kind() const { return kind_; }
    // The text shown for a text file.
    QString text() const;

    // Files larger than this are not read into the viewer.
    static constexpr qint64 kMaxShownBytes = 32LL * 1024 * 1024;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showUnsupported(const QString& path);
    void fitPicture();

    QStackedLayout* stack_;
    QPlainTextEdit* textView_;
    QLabel* pictureView_;
    QPixmap picture_;
    QLabel* noteLabel_;
    QString path_;
    Kind kind_ = Kind::None;
};
