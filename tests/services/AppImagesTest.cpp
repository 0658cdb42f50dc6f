/*
 * Tests lookups of the app's bundled pictures by name. A name may be given with or without its
 * extension, and an unknown or path-like name gives a null pixmap. A picture decoded ahead by
 * prepare() on a worker must equal the one loaded directly from the file that pathOf() names.
 */
#include <QPixmapCache>
#include <QThreadPool>

#include "platform/RawPicture.h"
#include "services/AppImages.h"
#include "support/AppTest.h"

class AppImagesTest : public AppTest {};

TEST_F(AppImagesTest, FindsPicturesWithOrWithoutTheirExtension) {
    for (const char* name : {"chevron_left", "addmember", "team_AddTeam.png", "Close", "share"})
        EXPECT_FALSE(AppImages::imageNamed(name).isNull()) << name;
    // The size check proves the right picture is found, not just some picture.
    EXPECT_EQ(AppImages::imageNamed("chevron_left").size(), QSize(12, 20));
}

TEST_F(AppImagesTest, AMissingPictureIsANullPixmap) {
    for (const char* name : {"", "no_such_picture", "../etc/passwd"})
        EXPECT_TRUE(AppImages::imageNamed(name).isNull()) << name;
}

// Pictures decoded ahead on a worker show the pixels the file gives when loaded on the spot.
TEST_F(AppImagesTest, PicturesDecodedAheadAreTheOnesLoadedWhenAsked) {
    const QStringList names{"tab_1", "tab_1_s", "shuaxin_2.png", "启动页_6S", "no_such_picture"};
    // Clearing the cache first makes imageNamed() serve what prepare() decoded rather than
    // anything left by earlier tests.
    QPixmapCache::clear();
    AppImages::prepare(names);
    // Waiting for the global pool ensures every decode started by prepare() has finished before
    // comparing.
    QThreadPool::globalInstance()->waitForDone();
    for (const QString& name : names) {
        const QString path = AppImages::pathOf(name);
        QPixmap loaded;
        // pathOf() can name a .pixels file, read through RawPicture, or an ordinary image. For an
        // unknown name it gives an empty path, leaving loaded null, which imageNamed() must match.
        if (path.endsWith(".pixels"))
            loaded = QPixmap::fromImage(RawPicture::read(path));
        else if (!path.isEmpty())
            loaded.load(path);
        EXPECT_EQ(AppImages::imageNamed(name).toImage(), loaded.toImage()) << name.toStdString();
    }
}
