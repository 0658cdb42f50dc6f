/*
 * Warms caches ahead of the main tab bar. Named pictures are handed to AppImages::prepare, and
 * system fonts at the look's sizes go to FontsAhead.
 */
#include "shell/MainScreensAhead.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/FontsAhead.h"
#include "services/Look.h"

namespace MainScreensAhead {
void decodePictures() {
    AppImages::prepare({"tab_1", "tab_1_s", "tab_2", "tab_2_s", "tab_3", "tab_3_s", "xiaoxi",
                        "sanjiao", "white", "三角", "shuaxin_1", "shuaxin_2", "shuaxin_3",
                        "shuaxin_4", "banner_defaule", "team_DefaultAvatar"});
}

void loadFonts(QObject* owner) {
    QList<QFont> fonts;
    // Each of the seven look sizes becomes one system font. FontsAhead::load gets them all in a
    // single call, together with the owner.
    for (const int size :
         {look::kTagFontSize, look::kSmallFontSize, look::kCaptionFontSize, look::kBodyFontSize,
          look::kTitleFontSize, look::kHeadlineFontSize, look::kNavigationTitleFontSize})
        fonts.append(Fonts::systemFont(size));
    FontsAhead::load(owner, fonts);
}
}  // namespace MainScreensAhead
