/*
 * Builds the three-column counter row and fills it from a TeamMissionModel. The constructor builds
 * every widget once, setDataModel writes the taken and completed counts as received plus the rate
 * from rateText, and layoutSubviews places the columns, labels and separators. The widgets sit in
 * fixed arrays indexed alike (0 taken, 1 completed, 2 rate), and the header's accessors read those
 * same slots.
 */
#include "teams/MissionCountCell.h"

#include <cmath>
#include <cstdio>

#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "teams/SinglePrecision.h"

MissionCountCell::MissionCountCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setupMissionCountCellUI();
}

void MissionCountCell::setupMissionCountCellUI() {
    // The name tables and the caption table are indexed alike, so entry i of each belongs to
    // column i: they must keep the same order and exactly three entries each.
    static const char* const columnNames[] = {"allMissionView", "completeMissionView",
                                              "persentView"};
    static const char* const numberNames[] = {"allInfoLabel", "comInfoLabel", "percentInfoLabel"};
    static const char* const captionNames[] = {"allTitleLabel", "comTitleLabel",
                                               "percentTitleLabel"};
    static const char* const captions[] = {"已接任务", "已完成任务", "完成效率"};
    for (int i = 0; i < 3; ++i) {
        columns_[i] = new QWidget(contentView());
        columns_[i]->setObjectName(columnNames[i]);
        numbers_[i] = new Label(columns_[i]);
        numbers_[i]->setObjectName(numberNames[i]);
        numbers_[i]->setAlignment(Qt::AlignCenter);
        numbers_[i]->setFont(Fonts::systemFont(look::kRowFontSize));
        numbers_[i]->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kTitleText));
        captions_[i] = new Label(QString::fromUtf8(captions[i]), columns_[i]);
        captions_[i]->setObjectName(captionNames[i]);
        captions_[i]->setAlignment(Qt::AlignCenter);
        captions_[i]->setFont(Fonts::systemFont(look::kSmallFontSize));
        captions_[i]->setStyleSheet(
            QString("color: %1; background: transparent;").arg(look::kGreyText));
    }
    // One separator per inner column border; layoutSubviews tests the second one to tell whether
    // setup has run yet.
    for (int i = 0; i < 2; ++i) {
        seplines_[i] = new QWidget(contentView());
        seplines_[i]->setObjectName(i == 0 ? "seplineOne" : "seplinTwo");
        seplines_[i]->setAttribute(Qt::WA_StyledBackground);
        seplines_[i]->setStyleSheet(QString("background: %1;").arg(look::kCellSeparator));
    }
}

QString MissionCountCell::rateText(const QString& totle, const QString& sucCount) {
    // Only the exact text "0" is caught here; any other total whose value is zero yields an
    // infinite or NaN quotient, which the isfinite test below also turns into "0%".
    if (totle == QStringLiteral("0")) return QStringLiteral("0%");
    // Both counts are read at single precision and then widened; "3" completed of "8" taken gives
    // 37.5, which under the half-to-even rule below prints as "38%".
    const double rate = double(singlePrecision::floatValue(sucCount)) /
                        double(singlePrecision::floatValue(totle)) * 100.0;
    if (!std::isfinite(rate)) return QStringLiteral("0%");
    // The C library rounds an exact half to the even neighbour, as the rate must.
    char buffer[400];
    // A huge but finite rate, say from a tiny fractional total, prints as up to 309 digits under
    // "%.0f", so 400 bytes hold any finite value.
    std::snprintf(buffer, sizeof buffer, "%.0f%%", rate);
    return QString::fromLatin1(buffer);
}

void MissionCountCell::setDataModel(const TeamMissionModel& model) {
    dataModel_ = model;
    // The counts are shown as the text they arrived in, not reparsed or reformatted.
    numbers_[0]->setText(model.totle);
    numbers_[1]->setText(model.sucCount);
    numbers_[2]->setText(rateText(model.totle, model.sucCount));
}

void MissionCountCell::layoutSubviews() {
    TableCell::layoutSubviews();
    // The platform lays the cell out once while it is being made.
    if (!seplines_[1]) return;
    // Columns are sized from the screen width, not the content width: each outer column gets
    // qRound(width/3) and the middle one the rest. A 320-wide screen and content give 107, 106 and
    // 107.
    const qreal third = Screen::width() / 3.0;
    const int h = contentView()->height();
    const int w = contentView()->width();
    const int leftEdge = qRound(third);
    const int rightEdge = w - qRound(third);
    columns_[0]->setGeometry(0, 0, leftEdge, h);
    columns_[1]->setGeometry(leftEdge, 0, rightEdge - leftEdge, h);
    columns_[2]->setGeometry(rightEdge, 0, w - rightEdge, h);
    for (int i = 0; i < 3; ++i) {
        const int cw = columns_[i]->width();
        // Numbers are 20 high at y 12 and captions 16 high at y 37, five below, each inset one
        // pixel on both sides.
        numbers_[i]->setGeometry(1, 12, cw - 2, 20);
        captions_[i]->setGeometry(1, 12 + 20 + 5, cw - 2, 16);
    }
    // Separators start 20 down and stop 20 above the bottom; a cell under 40 high gets zero-height
    // lines instead of a negative height.
    const int lineHeight = qMax(0, h - 40);
    seplines_[0]->setGeometry(leftEdge - 1, 20, 1, lineHeight);
    seplines_[1]->setGeometry(rightEdge - 1, 20, 1, lineHeight);
}
