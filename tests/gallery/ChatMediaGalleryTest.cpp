/*
 * Gallery pictures of chat media views: the recording indicator in its normal and cancel looks,
 * and the picture viewer on a PNG written to Documents. Two survey cells are shown with five and
 * four options, and the leave-a-message form is pushed on a themed navigation stack.
 */
#include <QFile>

#include "chat/KFChatRoomGuestBookViewController.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/ShowPicViewController.h"
#include "chat/voice/KFRecordIndicatorView.h"
#include "platform/FitImageView.h"
#include "platform/Home.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "shell/VTNavigationController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "support/TestImages.h"

class ChatMediaGalleryTest : public AppTest {};

TEST_F(ChatMediaGalleryTest, RecordingOverlayInAndOutOfTheButton) {
    Window* window = makeWindow();
    auto* holder = new QWidget(window);
    holder->setGeometry(window->rect());
    holder->setStyleSheet("background: #F8F8FF;");
    auto* indicator = new KFRecordIndicatorView(holder);
    // Centres the 150x150 indicator across the screen and within the height left below a 64-point
    // top strip; on a 375x667 screen that gives x 112 and y 226.
    indicator->setGeometry((Screen::width() - 150) / 2, (Screen::height() - 150 - 64) / 2, 150,
                           150);
    indicator->updateImageWithPower(-8.0f);
    holder->show();
    EXPECT_FALSE(saveToGallery(window, "chat_recording_overlay").isEmpty());
    // The same indicator is switched by dragAction(true) for the second picture, named with
    // _cancel.
    indicator->dragAction(true);
    EXPECT_FALSE(saveToGallery(window, "chat_recording_overlay_cancel").isEmpty());
}

TEST_F(ChatMediaGalleryTest, PictureViewer) {
    Window* window = makeWindow();
    auto* root = new ViewController();
    window->setRootViewController(root);
    // A solid 300x200 picture is saved as picture.png in Documents, the name the viewer is given.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor("#32A7FF"));
    QFile file(Home::documents() + "/picture.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testImages::pngBytes(picture));
    file.close();
    auto* viewer = new ShowPicViewController();
    viewer->setPicName("picture.png");
    viewer->setPicType("0");
    root->presentViewController(viewer, false);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(viewer->bigImageView()); }));
    EXPECT_FALSE(saveToGallery(window, "chat_picture_viewer").isEmpty());
}

TEST_F(ChatMediaGalleryTest, SurveyInvitationAndLeaveAMessage) {
    Window* window = makeWindow();
    auto* holder = new QWidget(window);
    holder->setGeometry(window->rect());
    holder->setStyleSheet("background: #F8F8FF;");
    auto* survey =
        new KFChatRoomInvestigateCell(TableCell::StyleDefault, "KFChatRoomInvestigateCell", holder);
    QList<QVariantMap> options;
    // Each option uses the same text as its name and its value.
    for (const char* name : {"非常满意", "满意", "一般", "不满意", "非常不满意"})
        options.append({{"name", QString::fromUtf8(name)}, {"value", QString::fromUtf8(name)}});
    survey->setInvestigateArray(options);
    survey->setGeometry(0, 100, 375, 160);
    // With the chat service's four options: four stars.
    auto* four =
        new KFChatRoomInvestigateCell(TableCell::StyleDefault, "KFChatRoomInvestigateCell", holder);
    // mid(0, 4) keeps the first four options and drops the last.
    four->setInvestigateArray(options.mid(0, 4));
    four->setGeometry(0, 280, 375, 160);
    holder->show();
    survey->show();
    four->show();
    EXPECT_FALSE(saveToGallery(window, "chat_survey").isEmpty());
    // Deleting the holder removes both cells before the form is shown in the same window.
    delete holder;

    // The bar has the look that a tab's stack gives every navigation bar when it is first
    // made, also when no other test of the run made one before.
    VTNavigationController::setupTheme();
    auto* navigation = new NavigationController(new ViewController());
    window->setRootViewController(navigation);
    auto* form = new KFChatRoomGuestBookViewController();
    navigation->pushViewController(form, false);
    // submitBtn may be null until the form builds its view, so it is checked before isShown.
    ASSERT_TRUE(ui::waitUntil([&] { return form->submitBtn() && ui::isShown(form->submitBtn()); }));
    EXPECT_FALSE(saveToGallery(window, "chat_leave_message").isEmpty());
}
