#pragma once
#include <QUrl>
#include <functional>

#include "platform/ViewController.h"

class DocumentView;

// The platform's quick-look screen: shows the preview items that its data source gives,
// one at a time, in a DocumentView. It is embedded in another screen's view.
class PreviewController : public ViewController {
    Q_OBJECT
public:
    struct DataSource {
        std::function<int()> numberOfPreviewItems;
        std::function<QUrl(int index)> previewItemAtIndex;
    };
    struct Delegate {
        std::function<void()> previewControllerWillDismiss;
    };

    explicit PreviewController(QObject* parent = nullptr);

    void setDataSource(DataSource dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    // Called once its view was added to `parent`'s view: shows the first item.
    void didMoveToParentViewController(ViewController* parent);
    // Asks the data source again and shows the current item.
    void reloadData();
    int currentPreviewItemIndex() const { return current_; }
    DocumentView* documentView() const { return documentView_; }

protected:
    void loadView() override;

private:
    DataSource dataSource_;
    Delegate delegate_;
    DocumentView* documentView_ = nullptr;
    int current_ = 0;
};
