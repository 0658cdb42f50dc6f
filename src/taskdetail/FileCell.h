#pragma once
#include <memory>

#include "platform/TableCell.h"
#include "taskdetail/FileModel.h"

class FileCellDelegate;
class QLabel;
class QPushButton;

// One attachment of a task: its name and a button that asks the delegate for its download.
// The cell shares the model with the screen's list, so the delegate's changes stay there.
class FileCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit FileCell(CellStyle style = StyleDefault,
                      const QString& reuseIdentifier = QStringLiteral("FileCell"),
                      QWidget* parent = nullptr);

    std::shared_ptr<FileModel> model() const { return model_; }
    void setModel(std::shared_ptr<FileModel> model);
    void setDelegate(FileCellDelegate* delegate) { delegate_ = delegate; }

    QLabel* fileTitleLabel() const { return fileTitleLabel_; }
    QPushButton* checkButton() const { return checkButton_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<FileModel> model_;
    FileCellDelegate* delegate_ = nullptr;
    QLabel* fileTitleLabel_;
    QPushButton* checkButton_;
    QWidget* sepline_;
};
