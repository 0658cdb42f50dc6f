/*
 * A fixed-height attachment row. The constructor builds its label, download button and bottom
 * separator once, setModel only refreshes the label, and layoutSubviews places all three from the
 * content width.
 */
#include "taskdetail/FileCell.h"

#include <QLabel>
#include <QPushButton>

#include "cases/DetailViews.h"
#include "services/Look.h"
#include "taskdetail/FileCellDelegate.h"

FileCell::FileCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
    fileTitleLabel_ = DetailViews::label(contentView(), look::kBodyFontSize, look::kBodyText);
    fileTitleLabel_->setObjectName("fileTitleLabel");
    checkButton_ = DetailViews::button(contentView(), QStringLiteral("下载查看"), look::kWhite,
                                       look::kLinkBlue, look::kCaptionFontSize);
    checkButton_->setObjectName("checkButton");
    sepline_ = DetailViews::filled(contentView(), look::kPageBackground);
    // Does nothing until both a delegate and a model are set; the model is passed by reference, so
    // the delegate's changes land in the shared object.
    connect(checkButton_, &QPushButton::clicked, this, [this] {
        if (delegate_ && model_) delegate_->needToDownloadFile(*model_);
    });
}

void FileCell::setModel(std::shared_ptr<FileModel> model) {
    model_ = std::move(model);
    fileTitleLabel_->setText(model_ ? model_->fileName : QString());
}

void FileCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    // Example: at width 375 the label spans x 15 to 265 and the button x 280 to 360, leaving 15 at
    // the right; the label ends one pixel above the separator on the last row.
    fileTitleLabel_->setGeometry(15, 0, w - 125, kRowHeight - 1);
    checkButton_->setGeometry(w - 95, 10, 80, 30);
    sepline_->setGeometry(0, kRowHeight - 1, w, 1);
}
