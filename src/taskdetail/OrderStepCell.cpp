/*
 * Shows the steps row of a task's description: an icon and title, a separator, a white area
 * holding one StepDetailCell for each entry of the model's JSON array, and a grey band at the
 * bottom. setDetailModel parses the content, rebuilds the step widgets, stacks them and reports
 * rowHeight to the delegate. Each step's size-change handler restacks the steps and reports again,
 * so the delegate hears a new height whenever a step signals a change. layoutSubviews places the
 * fixed parts and sizes the steps area to the sum of the steps' row heights.
 */
#include "taskdetail/OrderStepCell.h"

#include <QJsonDocument>

#include "cases/DetailViews.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Look.h"
#include "taskdetail/OrderStepCellDelegate.h"
#include "taskdetail/StepDetailCell.h"

OrderStepCell::OrderStepCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
    QWidget* content = contentView();
    iconView_ = new Label(content);
    iconView_->setScaledContents(true);
    iconView_->setPixmap(AppImages::imageNamed("taskIntro-step"));
    itemTitle_ = DetailViews::label(content, look::kRowFontSize, look::kTitleText);
    itemTitle_->setObjectName("stepTitleLabel");
    midStepView_ = DetailViews::filled(content, look::kCellSeparator);
    contentTableView_ = DetailViews::filled(content, look::kWhite);
    contentTableView_->setObjectName("contentTableView");
    bottomStepView_ = DetailViews::filled(content, look::kPageBackground);
}

void OrderStepCell::setDetailModel(const BussinessDetailModel& model) {
    detailModel_ = model;
    itemTitle_->setText(model.title);
    // The same steps again (the table's second pass) keep their rows and loaded pictures.
    if (!steps_.isEmpty() && model.content == jsonStr_) {
        layoutSteps();
        report();
        return;
    }
    jsonStr_ = model.content;
    const QJsonDocument document = QJsonDocument::fromJson(jsonStr_.toUtf8());
    // Content that is not a JSON array, such as invalid text or an object, gives no steps, and the
    // row height is then 69.
    stepsArray_ = document.isArray() ? document.array() : QJsonArray();
    // The old step widgets are deleted before the new ones are made.
    qDeleteAll(steps_);
    steps_.clear();
    const int width = Screen::width();
    for (int i = 0; i < stepsArray_.size(); ++i) {
        auto* step = new StepDetailCell(contentTableView_);
        step->setObjectName("stepDetailCell");
        step->resize(width, 40);
        // Only the first step shows its top mask and only the last its bottom mask; a single step
        // shows both.
        step->topMaskView()->setVisible(i == 0);
        step->bottomMaskView()->setVisible(i == stepsArray_.size() - 1);
        step->setDataDic(stepsArray_.at(i).toObject());
        step->setSizeChangedHandler([this] {
            layoutSteps();
            report();
        });
        step->show();
        steps_.append(step);
    }
    layoutSteps();
    report();
}

int OrderStepCell::stepsHeight() const {
    int height = 0;
    for (const StepDetailCell* step : steps_) height += step->rowHeight();
    return height;
}

void OrderStepCell::layoutSteps() {
    int y = 0;
    // Until the steps area has a width, the screen width is used instead.
    const int width = contentTableView_->width() > 0 ? contentTableView_->width() : Screen::width();
    for (StepDetailCell* step : steps_) {
        step->resize(width, step->height());
        step->setGeometry(0, y, width, step->rowHeight());
        // Each step goes right under the previous one, and the area's height becomes their sum.
        y += step->height();
    }
    contentTableView_->resize(width, y);
}

void OrderStepCell::report() {
    if (delegate_) delegate_->didSetStepDetailModel(rowHeight());
}

void OrderStepCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    iconView_->setGeometry(10, 10, 24, 24);
    itemTitle_->setGeometry(39, 12, 200, 20);
    midStepView_->setGeometry(0, 43, w, 1);
    // The steps start at 54 and rowHeight adds 69, which leaves 15 below them including the
    // 8-pixel band. For steps of 40 and 60 the row is 169 high, the steps area runs from 54 to 154
    // and the band from 161 to 169.
    contentTableView_->setGeometry(0, 54, w, stepsHeight());
    layoutSteps();
    bottomStepView_->setGeometry(0, contentView()->height() - 8, w, 8);
}
