/*
 * Builds the preview screen in viewDidLoad. A custom bar carries a back button and the file name.
 * Below it sits a PreviewController whose view fills the rest of the screen and whose data source
 * calls back here for its single item.
 */
#include "shell/PreviewViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/SafePath.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "services/TextPreviewCopy.h"
#include "shell/CustomNaviBar.h"

PreviewViewController::PreviewViewController(QObject* parent) : RootViewController(parent) {}

QString PreviewViewController::textCopyFolder() {
    return Home::caches() + "/TextPreviews";
}

void PreviewViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    // The back button pops only when a navigation controller exists, and boundTo keeps the block
    // from outliving the screen.
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText(fileName_);

    auto* preview = new PreviewController(this);
    qlpreView_ = preview;
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view()->setPalette(pal);

    QWidget* previewView = preview->view();
    previewView->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                             Screen::height() - look::kNavigationBarHeight);
    // The data source lambdas capture this, and the preview is created with this screen as its
    // parent.
    preview->setDataSource({[this] { return numberOfPreviewItemsInPreviewController(); },
                            [this](int index) { return previewItemAtIndex(index); }});
    preview->setDelegate({[] {}});
    previewView->setParent(view());
    previewView->show();
    // The preview's view is reparented into this screen's view before
    // didMoveToParentViewController is called.
    preview->didMoveToParentViewController(this);
}

QUrl PreviewViewController::previewItemAtIndex(int) const {
    // The index is ignored because there is only one item. SafePath::inside resolves the name
    // under the caches folder, and TextPreviewCopy::fileToShow then picks that path or a copy in
    // textCopyFolder.
    const QString path = SafePath::inside(Home::caches(), fileName_);
    return QUrl::fromLocalFile(TextPreviewCopy::fileToShow(path, fileName_, textCopyFolder()));
}
