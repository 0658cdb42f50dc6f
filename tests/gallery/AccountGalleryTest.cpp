/*
 * Places a sex picker and then a picture code view in one holder widget on a window, and saves a
 * gallery picture of each; every save must return a non-empty result.
 */
#include "account/KRAuthCodeView.h"
#include "account/SexPicker.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class AccountGalleryTest : public AppTest {};

TEST_F(AccountGalleryTest, SexPickerAndPictureCode) {
    Window* window = makeWindow();
    auto* holder = new QWidget(window);
    auto* picker = new SexPicker(QRect(0, 0, 300, 0), "女", holder);
    picker->show();
    EXPECT_FALSE(saveToGallery(window, "account_sex_picker").isEmpty());
    picker->hidden();

    auto* code = new KRAuthCodeView(QRect(20, 100, 100, 40), holder);
    holder->setGeometry(window->rect());
    holder->show();
    code->show();
    EXPECT_FALSE(saveToGallery(holder, "account_picture_code").isEmpty());
}
