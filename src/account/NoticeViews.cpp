/*
 * Builds the notice screens' parts as children of the given widget. Each part is placed at fixed
 * coordinates derived from the screen width and shown at once. page and pushedPage pair the white
 * background with naviBar, and naviBar uses label for its title.
 */
#include "account/NoticeViews.h"

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/RootViewController.h"

QWidget* NoticeViews::page(QWidget* root, const QString& title) {
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, colorHex::colorWithHexString(look::kWhite));
    root->setPalette(palette);
    return naviBar(root, title);
}

QWidget* NoticeViews::pushedPage(RootViewController* screen, const QString& title) {
    screen->setTitle(title);
    // The screen is always titled and painted, but the system bar is hidden only when a navigation
    // controller exists.
    if (NavigationController* navigation = screen->navigationController())
        navigation->setNavigationBarHidden(true);
    return page(screen->view(), title);
}

QLabel* NoticeViews::finishedMark(QWidget* root) {
    auto* mark = new Label(root);
    mark->setObjectName("stateImage");
    // For a screen 375 wide, the mark's left edge is (375 - 80) / 2 = 147.
    mark->setGeometry((Screen::width() - 80) / 2, 110, 80, 80);
    mark->setScaledContents(true);
    mark->setPixmap(AppImages::imageNamed("finished"));
    mark->show();
    return mark;
}

QWidget* NoticeViews::naviBar(QWidget* parent, const QString& title) {
    const int w = Screen::width();
    auto* bar = new QWidget(parent);
    bar->setObjectName("naviBar");
    bar->setGeometry(0, 0, w, look::kNavigationBarHeight);
    fillBackground(bar, colorHex::colorWithHexString(look::kBrandOrange));
    // The title as every screen's bar shows it: 20 high, centred on the line 42 below the top.
    label(bar, "naviTitle", look::kNavigationTitleFontSize, look::kWhite,
          QRect(80, 32, w - 160, 20))
        ->setText(title);
    bar->show();
    return bar;
}

QLabel* NoticeViews::label(QWidget* parent, const QString& name, int fontSize, const char* color,
                           const QRect& frame) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setFont(Fonts::systemFont(fontSize));
    // The colour string goes straight into the style sheet, so callers pass one of look's colour
    // strings.
    label->setStyleSheet(QString("color: %1;").arg(color));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->show();
    return label;
}

QPushButton* NoticeViews::imageButton(QWidget* parent, const QString& name, const QString& image,
                                      const QRect& frame, const QSize& iconSize) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    // With an empty image name the button gets no icon, but the icon size is still set.
    if (!image.isEmpty()) button->setIcon(AppImages::imageNamed(image));
    button->setIconSize(iconSize);
    // Borderless and transparent, so only the icon shows.
    button->setStyleSheet("QPushButton { border: none; background: transparent; }");
    button->show();
    return button;
}
