#pragma once
#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/PreviewController.h"
#include "shell/RootViewController.h"

// Shows a file of the caches folder in the embedded quick-look viewer, under the orange bar
// titled with the file's name. A text file in UTF-8 or GB18030 is shown through a converted
// copy, so it reads right without the stored file being touched.
class PreviewViewController : public RootViewController {
    Q_OBJECT
public:
    explicit PreviewViewController(QObject* parent = nullptr);

    QString fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    PreviewController* qlpreView() const { return qlpreView_; }

    void viewDidLoad() override;

    // The viewer's data source: one item, the file (or its converted copy).
    int numberOfPreviewItemsInPreviewController() const { return 1; }
    QUrl previewItemAtIndex(int index) const;

    // Where converted copies of text files go.
    static QString textCopyFolder();

private:
    QString fileName_;
    QPointer<PreviewController> qlpreView_;
};
