/*
 * Builds the signed-out welcome screen by hand. loadView places a paging scroll view, the register
 * and sign-in buttons and the page indicator from the screen size. viewDidLoad styles them and
 * puts one picture per page into the scroll view, and viewDidAppear loads the later pages'
 * pictures once. When a swipe ends, scrollViewDidEndDecelerating moves the indicator; the two
 * buttons push screens created by class name.
 */
#include "shell/GuiderViewController.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "kits/ImageLoader.h"
#include "platform/ClassRegistry.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/PageControl.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// Picks the picture suffix by exact screen height; any other height, such as 480 or any size not
// listed, gets "4s". For example pictureName(2, 667) gives "guider_2_6s".
QString sizeText(int height) {
    switch (height) {
        case 568:
            return "5s";
        case 667:
            return "6s";
        case 736:
            return "6p";
        default:
            return "4s";
    }
}

// A picture that fills its frame, over a background colour that shows where it does not.
class GuidePicture : public Label {
public:
    // The background colour shows while the pixmap is null, which is the state of every page but
    // the first until its picture loads.
    GuidePicture(const QPixmap& picture, const QColor& background, QWidget* parent)
        : Label(parent) {
        // A style sheet, as the window's own style sheet would otherwise paint over a palette.
        setStyleSheet(QString("QLabel { background-color: %1; }").arg(background.name()));
        setPixmap(picture);
        setScaledContents(true);
    }
};
}  // namespace

GuiderViewController::GuiderViewController(QObject* parent) : ViewController(parent) {}

QString GuiderViewController::pictureName(int page, int height) {
    return QString("guider_%1_%2").arg(page).arg(sizeText(height));
}

// Geometry is absolute, taken from Screen when the view is built; nothing here lays it out again
// later.
void GuiderViewController::loadView() {
    auto* root = new QWidget();
    root->setObjectName("GuiderView");
    const int width = Screen::width();
    const int height = Screen::height();
    root->resize(width, height);

    bgScrollView_ = new ScrollView(root);
    bgScrollView_->setObjectName("bgScrollView");
    bgScrollView_->setGeometry(0, 0, width, height);

    // Both buttons sit 40 points in from each side: on a 375-wide screen they are 295 wide at x
    // 40.
    const int buttonWidth = width - 80;
    nibRegisterButton_ = new QPushButton("注册新账号", root);
    nibRegisterButton_->setObjectName("nibRegisterButton");
    nibRegisterButton_->setGeometry((width - buttonWidth) / 2, height - 118, buttonWidth, 42);
    nibRegisterButton_->setFont(Fonts::systemFont(look::kTitleFontSize));

    nibLoginButton_ = new QPushButton(root);
    nibLoginButton_->setObjectName("nibLoginButton");
    nibLoginButton_->setGeometry((width - buttonWidth) / 2, height - 66, buttonWidth, 36);
    nibLoginButton_->setFlat(true);

    pageControl_ = new PageControl(root);
    pageControl_->setObjectName("pageControl");
    pageControl_->setNumberOfPages(kPages);
    // Stacked up from the bottom edge: sign-in starts 66 above it, register 118 and the indicator
    // 160.
    pageControl_->setGeometry(0, height - 160, width, 37);

    connect(nibRegisterButton_, &QPushButton::clicked, this, &GuiderViewController::registerClick);
    connect(nibLoginButton_, &QPushButton::clicked, this, &GuiderViewController::loginClick);
    setView(root);
}

void GuiderViewController::viewDidLoad() {
    pageControl_->setPageIndicatorTintColor(QColor(255, 255, 255, 128));
    pageControl_->setCurrentPageIndicatorTintColor(Qt::white);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);

    // One screen width per page, so paging stops at x 0, one width and two widths.
    bgScrollView_->setContentSize(QSizeF(kPages * Screen::width(), Screen::height()));
    bgScrollView_->setScrollDelegate(this);
    bgScrollView_->setPagingEnabled(true);
    bgScrollView_->setBounces(false);
    // The pictures are added before the buttons and indicator are raised, so those stay above
    // them.
    addPictures();

    bgScrollView_->show();
    nibRegisterButton_->show();
    nibLoginButton_->show();
    nibRegisterButton_->raise();
    nibLoginButton_->raise();
    pageControl_->raise();

    nibRegisterButton_->setStyleSheet(
        "QPushButton { color: white; background-color: rgba(255, 255, 255, 77);"
        " border: 1px solid white; border-radius: 3px; }");

    // The title is a label laid on the button, which draws no text of its own.
    nibLoginButton_->setFont(Fonts::systemFont(look::kBodyFontSize));
    nibLoginButton_->setStyleSheet("QPushButton { background: transparent; border: none; }");
    auto* title = new Label(nibLoginButton_);
    title->setObjectName("nibLoginButtonTitle");
    title->setFont(Fonts::systemFont(look::kBodyFontSize));
    title->setMarkup(QString("<span style=\"color:%1\">已有Tavik账号，<u>直接登录</u></span>")
                         .arg(look::kWhite));
    title->setAlignment(Qt::AlignCenter);
    // Lets presses pass through the label to the button, which owns the clicked signal.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(nibLoginButton_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
}

// Only page 1 is read now; pages 2 and 3 start empty, so the first frame waits on a single
// picture.
void GuiderViewController::addPictures() {
    const QColor backgrounds[kPages] = {Qt::red, Qt::blue, Qt::green};
    const int width = Screen::width();
    for (int i = 0; i < kPages; ++i) {
        auto* picture = new GuidePicture(
            i == 0 ? AppImages::imageNamed(pictureName(1, Screen::height())) : QPixmap(),
            backgrounds[i], bgScrollView_->contentView());
        picture->setObjectName(QString("guidePicture%1").arg(i + 1));
        picture->setGeometry(i * width, 0, width, Screen::height());
        picture->show();
        pictures_.append(picture);
    }
}

void GuiderViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Appearing again does not start a second load.
    if (laterPicturesAsked_) return;
    laterPicturesAsked_ = true;
    // Only the first page is on the first frame: the others wait until it is drawn.
    if (auto* window = qobject_cast<Window*>(view()->window()))
        window->afterFirstFrame(this, [this] { loadLaterPictures(); });
    else
        loadLaterPictures();
}

void GuiderViewController::loadLaterPictures() {
    // Starts at index 1 because page 1 already has its picture; a label destroyed since then is
    // skipped. Page numbers are one more than the index.
    for (int i = 1; i < pictures_.size(); ++i) {
        QLabel* picture = pictures_.at(i);
        if (!picture) continue;
        ImageLoader::shared().loadFile(picture,
                                       AppImages::pathOf(pictureName(i + 1, Screen::height())),
                                       [picture](const QImage& image) {
                                           // A failed read leaves the page's background colour
                                           // showing.
                                           if (!image.isNull())
                                               picture->setPixmap(QPixmap::fromImage(image));
                                       });
    }
}

void GuiderViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    // Ignores other scroll views, and also a zero width, which would divide by zero below.
    if (scrollView != bgScrollView_ || Screen::width() <= 0) return;
    const int offset = static_cast<int>(scrollView->contentOffset().x());
    // Counts whole pages only: an offset of 750 on a 375-wide screen gives page 2, the third dot.
    pageControl_->setCurrentPage(offset / Screen::width());
}

void GuiderViewController::registerClick() {
    // A new registration screen starts at its first step.
    NavigationController* navigation = navigationController();
    // Nothing is created or pushed without a navigation controller, and a null result from the
    // registry pushes nothing either.
    ViewController* regist = navigation ? ClassRegistry::create("RegistViewController") : nullptr;
    if (regist) navigation->pushViewController(regist, true);
}

void GuiderViewController::loginClick() {
    NavigationController* navigation = navigationController();
    ViewController* login = navigation ? ClassRegistry::create("LoginViewController") : nullptr;
    if (login) navigation->pushViewController(login, true);
}
