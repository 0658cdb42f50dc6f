#include "services/AppImages.h"
#include "support/AppTest.h"

class AppImagesTest : public AppTest {};

TEST_F(AppImagesTest, FindsPicturesWithOrWithoutTheirExtension) {
    for (const char* name : {"chevron_left", "addmember", "team_AddTeam.png", "Close", "share"})
        EXPECT_FALSE(AppImages::imageNamed(name).isNull()) << name;
    EXPECT_EQ(AppImages::imageNamed("chevron_left").size(), QSize(12, 20));
}

TEST_F(AppImagesTest, AMissingPictureIsANullPixmap) {
    for (const char* name : {"", "no_such_picture", "../etc/passwd"})
        EXPECT_TRUE(AppImages::imageNamed(name).isNull()) << name;
}
