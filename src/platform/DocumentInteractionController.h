#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <functional>

class ViewController;

// The platform's document-interaction preview: shows one local file full screen over the
// screen its delegate names, with the document's name and a "完成" button that ends the
// preview. The file is only shown, never opened with another program.
class DocumentInteractionController : public QObject {
    Q_OBJECT
public:
    struct Delegate {
        std::function<ViewController*()> viewControllerForPreview;
        std::function<QRect()> rectForPreview;
        std::function<void()> didEndPreview;
    };

    static DocumentInteractionController* interactionControllerWithURL(const QUrl& url,
                                                                       QObject* parent);

    QUrl url() const { return url_; }
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    // Presents the preview over the delegate's screen; false when there is none.
    bool presentPreviewAnimated(bool animated);
    void dismissPreviewAnimated(bool animated);
    // The preview screen while it shows.
    ViewController* previewController() const { return preview_; }

protected:
    // Keeps the preview on the rectangle of the delegate when its host view is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DocumentInteractionController(const QUrl& url, QObject* parent);
    void endPreview();
    void placePreview();

    QUrl url_;
    QString name_;
    Delegate delegate_;
    QPointer<ViewController> host_;
    QPointer<ViewController> preview_;
};
