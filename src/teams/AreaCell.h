#pragma once
#include <QStringList>

#include "platform/TableCell.h"

class QLabel;

// The team page's service areas: under a heading, one row of equal outlined city tags, as
// many as the screen's width holds, with a "more" picture in the last place when the team
// serves more cities than that, or one "暂未设置" tag when it serves none.
class AreaCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kTagWidth = 70;
    static constexpr int kTagHeight = 32;
    static constexpr int kTagStep = 78;

    explicit AreaCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                      QWidget* parent = nullptr);

    // The places of the row on a screen of the main screen's width.
    static int placeCount();

    const QStringList& areaArray() const { return areaArray_; }
    // Replaces the tags with those of `cities`.
    void setAreaArray(const QStringList& cities);

    QLabel* areaTitle() const { return areaTitle_; }

private:
    void setupAreaCellUI();
    QLabel* addTag(int place, const QString& text);

    QStringList areaArray_;
    QLabel* areaTitle_ = nullptr;
};
