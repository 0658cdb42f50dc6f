/*
 * Gallery pictures of shared base views. Four navigation bars are stacked in one window, each with
 * a title and a different pair of buttons. One alert is shown per style, 0 to 3, each with its own
 * title, message and buttons. The role overlay is shown at four screen sizes on a translucent
 * black backdrop.
 */
#include <QLabel>

#include "platform/Window.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "shell/IDView.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class BaseGalleryTest : public AppTest {};

TEST_F(BaseGalleryTest, NavigationBars) {
    Window* window = makeWindow();
    // The bars sit at y 0, 80, 160 and 240 and are 64 high, so each leaves a gap of 16 below it in
    // the one picture.
    auto* back = new CustomNaviBar(QRect(0, 0, 375, 64), window);
    back->titleLabel()->setText("我的钱包");
    // The empty blocks give the buttons nothing to do; only their look is pictured.
    back->creatBackButtonWithBlock({});
    back->creatBillButtonWithBlock({});
    auto* wizard = new CustomNaviBar(QRect(0, 80, 375, 64), window);
    wizard->titleLabel()->setText("团队注册");
    wizard->creatLastStepButtonWithBlock({});
    wizard->creatCloseButtonWithBlock({});
    auto* team = new CustomNaviBar(QRect(0, 160, 375, 64), window);
    team->titleLabel()->setText("我的团队");
    team->creatBackButtonWithBlock({});
    team->creatAddButtonWithBlock({});
    auto* edit = new CustomNaviBar(QRect(0, 240, 375, 64), window);
    edit->titleLabel()->setText("个人资料");
    edit->creatBackButtonWithBlock({});
    edit->creatSaveButtonWithBlock({});
    for (CustomNaviBar* bar : {back, wizard, team, edit}) bar->show();
    EXPECT_FALSE(saveToGallery(window, "base_navigation_bars").isEmpty());
}

TEST_F(BaseGalleryTest, AlertStyles) {
    struct Case {
        const char* name;
        const char* title;
        const char* message;
        int style;
        QStringList buttons;
    } cases[] = {
        {"base_alert_prompt", "提示", "确定要放弃这个任务吗？", 0, {"取消", "确定"}},
        {"base_alert_notice", "", "您的资料已提交，请耐心等待审核。", 1, {}},
        {"base_alert_titled",
         "Tavik提醒",
         "金主您好，当前我们暂时未开放雇主相关功能，所以您无法在市场中接单， "
         "请您登录网站进行管理操作。",
         2,
         {"好的"}},
        {"base_alert_picture_code", "请输入图片验证码", "", 3, {"取消", "确定"}},
    };
    // Each case gets a new window holding one alert.
    for (const Case& c : cases) {
        Window* window = makeWindow();
        // The third argument 1 and the null argument are the same for every case; only the title,
        // message, style and buttons vary.
        auto* alert = new VTAlertView(c.title, c.message, 1, c.style, nullptr, c.buttons);
        alert->showWithCompletion({});
        EXPECT_FALSE(saveToGallery(window, c.name).isEmpty());
    }
}

TEST_F(BaseGalleryTest, RoleOverlay) {
    // One picture per layout: 480 and 568 points high, and any other height.
    const QSize sizes[] = {{320, 480}, {320, 568}, {375, 667}, {414, 736}};
    for (const QSize& size : sizes) {
        Window* window = makeWindow(size);
        auto* overlay = new IDView(window);
        QPalette pal = overlay->palette();
        // An alpha of 179 of 255 is about 70 percent, so the window shows faintly through the
        // overlay.
        pal.setColor(QPalette::Window, QColor(0, 0, 0, 179));
        overlay->setPalette(pal);
        overlay->show();
        // The names carry only the height, as in base_role_overlay_667, which differs for each of
        // the four sizes.
        EXPECT_FALSE(
            saveToGallery(window, QString("base_role_overlay_%1").arg(size.height())).isEmpty());
    }
}
