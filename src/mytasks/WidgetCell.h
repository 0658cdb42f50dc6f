#pragma once
#include "mytasks/WidgetModel.h"
#include "platform/TableCell.h"

class QLabel;
class QPlainTextEdit;
class TableView;

// A table row that hosts one single-line text widget ("txtline" or "txtnum"): its label
// and a text entry whose prompt shows while it is empty. The entry grows with its text and
// the table lays its rows out anew. Other widget types leave the row empty.
class WidgetCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kPromptTag = 1111;
    static constexpr int kTextViewTag = 2222;

    explicit WidgetCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                        QWidget* parent = nullptr);

    const WidgetModel& dataModel() const { return dataModel_; }
    void setDataModel(const WidgetModel& model);

    QLabel* titleLabel() const { return titleLabel_; }
    QPlainTextEdit* textView() const { return textView_; }
    QLabel* promptLabel() const { return promptLabel_; }

    void textViewDidChange();
    // The bounding size of `text` in `font`, wrapped within `maxSize`.
    static QSizeF sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize);
    // The first table among the cell's ancestors, or none.
    TableView* tableView() const;

    void layoutSubviews() override;

private:
    static int titleWidth();

    WidgetModel dataModel_;
    QLabel* titleLabel_ = nullptr;
    QPlainTextEdit* textView_ = nullptr;
    QLabel* promptLabel_ = nullptr;
};
