/*
 * Builders for the JSON tasks, city lists and picture answers that the market tests feed to the
 * screens, plus readers that turn a row of labels or a label's picture back into texts and
 * colours. The reader helpers look only at direct, visible children, so cells that reuse and hide
 * labels read as they look on screen.
 */
#pragma once
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QWidget>
#include <algorithm>

#include "backend/BackendServer.h"
#include "market/WorkCityModel.h"
#include "support/TestImages.h"

// Tasks, cities and pictures that the market's screen tests share.
namespace homeFixtures {
// A city with only its code and name set, as the cell and the tag lookups use them.
inline WorkCityModel city(const QString& bdcode, const QString& name) {
    WorkCityModel model;
    model.bdcode = bdcode;
    model.name = name;
    return model;
}

// Four cities whose codes the tests put in arealist and cities; any other code is unknown to this
// list.
inline QList<WorkCityModel> cities() {
    return {city("131", "北京市"), city("289", "上海市"), city("340", "深圳市"),
            city("321", "呼和浩特市")};
}

// A task as "MobileBusi/recommendList" lists it.
inline QJsonObject task(const QString& name, int total = 200, int open = 150) {
    // The total and open copies go into "totlecount" and "count"; every other member is fixed, so
    // a test changes only the keys it checks.
    return {{"pname", name},
            {"totlecount", total},
            {"count", open},
            {"pid", 7},
            {"cpid", 70},
            {"pcompid", 700},
            {"inside", 1},
            {"limit", 3},
            {"havegrid", 1},
            {"isStop", 0},
            {"readcount", 5},
            {"cities", "131,289"},
            {"arealist", "131"},
            {"commdesc", "5.00"},
            {"unit", "单"},
            {"starttime", "2017-03-01"},
            {"endtime", "2017-04-30"},
            {"skuname", "地推"},
            {"compname", "星火团队"},
            {"headportrait", ""},
            {"Title", "t"},
            {"Col3", "c"},
            {"logo", "l"},
            {"sku", "3"}};
}

// A PNG of one solid colour for the fake back end; a delay makes the answer arrive late on
// purpose.
inline backend::Response png(const QColor& color, int delayMs = 0) {
    return testImages::pngResponse(color, delayMs);
}

// The colour at the centre of the label's pixmap, enough to tell which one-colour picture is
// shown; the label is expected to have a pixmap.
inline QColor shownColour(const QLabel* label) {
    return label->pixmap().toImage().pixelColor(label->pixmap().width() / 2,
                                                label->pixmap().height() / 2);
}

// The labels shown directly inside `row`, left to right.
inline QList<QLabel*> labelsOf(const QWidget* row) {
    // Only direct children are read, so labels nested in other widgets of the row are left out.
    QList<QLabel*> labels = row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Hidden labels are dropped, because cells hide spare labels instead of deleting them.
    labels.removeIf([](const QLabel* label) { return label->isHidden(); });
    // Sorting by x gives the order in which the tags are read on screen.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    return labels;
}

// Texts of the given labels, in the same order.
inline QStringList textsOf(const QList<QLabel*>& labels) {
    QStringList texts;
    for (const QLabel* label : labels) texts.append(label->text());
    return texts;
}
}  // namespace homeFixtures
