#include "platform/Window.h"
#include "services/QWDatePicker.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class PickersGalleryTest : public AppTest {};

TEST_F(PickersGalleryTest, DatePicker) {
    Window* window = makeWindow();
    auto* picker = new QWDatePicker(window);
    picker->resize(window->width() - 40, 200);
    picker->appearance().setRadius(5);
    picker->appearance().setCurrentDate(QDateTime(QDate(2017, 6, 18), QTime(14, 30)));
    picker->appearance().setDatePickerMode(2);
    picker->show();
    EXPECT_FALSE(saveToGallery(window, "pickers_date_picker").isEmpty());
}
