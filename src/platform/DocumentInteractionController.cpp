/*
 * Shows one local file in a PreviewScreen presented over a host controller that the delegate
 * supplies, and keeps the preview's geometry in step with the widget that ends up holding it.
 * presentPreviewAnimated builds the screen, starts watching its holder for resizes and places it,
 * and eventFilter places it again on each resize. The done button calls endPreview. host_ and
 * preview_ are QPointers, so they read null once those controllers are deleted.
 */
#include "platform/DocumentInteractionController.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/DocumentView.h"
#include "platform/Label.h"
#include "platform/ViewController.h"

namespace {
// The full-screen preview: a bar with the name and "完成" over the document.
class PreviewScreen : public ViewController {
public:
    // done runs on each tap of the done button; the screen never dismisses itself.
    PreviewScreen(const QString& path, const QString& name, std::function<void()> done)
        : path_(path), name_(name), done_(std::move(done)) {}

protected:
    void loadView() override {
        auto* root = new QWidget();
        root->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QWidget(root);
        bar->setFixedHeight(64);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(10, 20, 10, 0);
        auto* done = new QPushButton(QStringLiteral("完成"), bar);
        done->setObjectName("previewDoneButton");
        done->setFlat(true);
        auto* title = new Label(name_, bar);
        title->setObjectName("previewTitle");
        title->setAlignment(Qt::AlignCenter);
        barLayout->addWidget(done);
        barLayout->addWidget(title, 1);
        // A spacer as wide as the button on the right balances the button on the left, so the
        // title stays centred in the bar.
        barLayout->addSpacing(done->sizeHint().width());
        auto* document = new DocumentView(root);
        document->showFile(path_);
        layout->addWidget(bar);
        layout->addWidget(document, 1);
        // root is the connection's context, so the connection ends when root is destroyed.
        QObject::connect(done, &QPushButton::clicked, root, [this] { done_(); });
        setView(root);
    }

private:
    QString path_;
    QString name_;
    std::function<void()> done_;
};
}  // namespace

DocumentInteractionController::DocumentInteractionController(const QUrl& url, QObject* parent)
    : QObject(parent), url_(url), name_(url.fileName()) {}

DocumentInteractionController* DocumentInteractionController::interactionControllerWithURL(
    const QUrl& url, QObject* parent) {
    return new DocumentInteractionController(url, parent);
}

bool DocumentInteractionController::presentPreviewAnimated(bool animated) {
    ViewController* host =
        delegate_.viewControllerForPreview ? delegate_.viewControllerForPreview() : nullptr;
    // A null host gives false, and so does a call while a preview is still shown, which presents
    // nothing new.
    if (!host || preview_) return false;
    host_ = host;
    auto* screen = new PreviewScreen(url_.toLocalFile(), name_, [this] { endPreview(); });
    preview_ = screen;
    host->presentViewController(screen, animated);
    // The holder is whatever widget the presented view was put in, which need not be the host's
    // view.
    if (QWidget* holder = screen->view()->parentWidget()) holder->installEventFilter(this);
    placePreview();
    return true;
}

void DocumentInteractionController::placePreview() {
    if (!preview_ || !host_) return;
    QWidget* view = preview_->view();
    QWidget* holder = view->parentWidget();
    if (!holder) return;
    // Over the host's own view the delegate's rectangle applies; over a window, all of it.
    const bool overHost = holder == host_->view();
    // Example: a rectForPreview callback with the view held in the host's own view gives the
    // delegate's rectangle; a view held in any other widget fills that widget's whole rect.
    view->setGeometry(overHost && delegate_.rectForPreview ? delegate_.rectForPreview()
                                                           : holder->rect());
}

bool DocumentInteractionController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && preview_ && watched == preview_->view()->parentWidget())
        placePreview();
    return QObject::eventFilter(watched, event);
}

void DocumentInteractionController::dismissPreviewAnimated(bool animated) {
    // Dismisses only while this preview is what the host presents, so another presented controller
    // is left alone; preview_ is cleared either way, which lets a new preview be presented.
    if (host_ && preview_ && host_->presentedViewController() == preview_)
        host_->dismissViewController(animated);
    preview_ = nullptr;
}

void DocumentInteractionController::endPreview() {
    // A delegate with didEndPreview must dismiss the preview itself; otherwise it stays up.
    if (delegate_.didEndPreview)
        delegate_.didEndPreview();
    else
        dismissPreviewAnimated(true);
}
