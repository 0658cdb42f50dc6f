#pragma once
#include <QPointer>
#include <QRect>
#include <QString>

#include "platform/DocumentInteractionController.h"
#include "shell/RootViewController.h"

// Hands a file of the caches folder to the platform's document preview at once; ending the
// preview closes this screen too.
class DocucmentViewController : public RootViewController {
    Q_OBJECT
public:
    explicit DocucmentViewController(QObject* parent = nullptr);

    QString documentTitle() const { return documentTitle_; }
    void setDocumentTitle(const QString& title) { documentTitle_ = title; }
    QString localFileName() const { return localFileName_; }
    void setLocalFileName(const QString& name) { localFileName_ = name; }
    DocumentInteractionController* documentController() const { return documentController_; }

    void viewDidLoad() override;

    // The document-interaction delegate.
    ViewController* documentInteractionControllerViewControllerForPreview() { return this; }
    QRect documentInteractionControllerRectForPreview() { return view()->rect(); }
    void documentInteractionControllerDidEndPreview();

private:
    QString documentTitle_;
    QString localFileName_;
    QPointer<DocumentInteractionController> documentController_;
};
