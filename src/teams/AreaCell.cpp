/*
 * Builds the team page's city tag row. setAreaArray deletes everything but the heading, then
 * places tags every 78 points from x = 20 at y = 50. That is up to placeCount tags, or one
 * placeholder when the list is empty. When there are more cities than places, the last place shows
 * a "more" picture instead of a city.
 */
#include "teams/AreaCell.h"

#include <QPushButton>

#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kFirstAreaX = 20;
constexpr int kTagTop = 50;
}  // namespace

AreaCell::AreaCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setupAreaCellUI();
}

void AreaCell::setupAreaCellUI() {
    areaTitle_ = new Label(QStringLiteral("团队覆盖服务区域"), contentView());
    areaTitle_->setObjectName("areaTitle");
    areaTitle_->setFont(Fonts::systemFont(look::kBodyFontSize));
    areaTitle_->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
    areaTitle_->setGeometry(15, 15, 150, 20);
}

// The loop counts 78-point steps from 266 until one reaches the screen width, then adds one. For
// width 375 the probes are 266, 344 and 422, so count is 3 and the result is 4, and the fourth tag
// ends at 324. For width 320 the probes are 266 and 344, so the result is 3.
int AreaCell::placeCount() {
    const int w = Screen::width();
    int probe = 266;
    int count = 0;
    int noted = 0;
    do {
        ++count;
        noted = probe;
        probe += kTagStep;
    } while (noted < w);
    return count + 1;
}

QLabel* AreaCell::addTag(int place, const QString& text) {
    auto* tag = new Label(text, contentView());
    tag->setObjectName("areaTag");
    tag->setFont(Fonts::systemFont(look::kCaptionFontSize));
    tag->setAlignment(Qt::AlignCenter);
    tag->setStyleSheet(
        QString("color: %1; background: %2; border: 1px solid #D5D5D5; border-radius: %3px;")
            .arg(look::kTitleText, look::kPageBackground)
            .arg(look::kSmallCornerRadius));
    // Place k starts at x = 20 + 78k.
    tag->setGeometry(kFirstAreaX + kTagStep * place, kTagTop, kTagWidth, kTagHeight);
    tag->show();
    return tag;
}

void AreaCell::setAreaArray(const QStringList& cities) {
    areaArray_ = cities;
    // The heading is kept, while old tags and any "more" button are deleted.
    for (QWidget* child : contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != areaTitle_) delete child;
    if (cities.isEmpty()) {
        addTag(0, QStringLiteral("暂未设置"));
        return;
    }
    const int places = placeCount();
    // With 4 places and 6 cities, three tags are shown and the picture takes place 3. With exactly
    // 4 cities, all four are tags and no picture appears.
    const bool more = places < cities.size();
    const int tags = more ? places - 1 : int(cities.size());
    for (int k = 0; k < tags; ++k) addTag(k, cities.at(k));
    if (!more) return;
    auto* button = new QPushButton(contentView());
    button->setObjectName("moreCity");
    button->setFlat(true);
    button->setIcon(AppImages::imageNamed("morecity"));
    button->setIconSize(QSize(kTagWidth, kTagHeight));
    button->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // The picture passes clicks through to the cell beneath it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setGeometry(kFirstAreaX + kTagStep * tags, kTagTop, kTagWidth, kTagHeight);
    button->show();
}
