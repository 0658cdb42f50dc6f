#pragma once
#include <functional>

#include "platform/TableCell.h"

class QLabel;
class QPushButton;

// The row of a task's video: its title, a line of text and a button that runs the callback.
class OrderVedioCell : public TableCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 104;

    explicit OrderVedioCell(CellStyle style = StyleDefault,
                            const QString& reuseIdentifier = QStringLiteral("OrderVedioCell"),
                            QWidget* parent = nullptr);

    void setVedioButtonCallBack(std::function<void()> block) {
        vedioButtonCallBack_ = std::move(block);
    }
    QPushButton* vedioButton() const { return vedioButton_; }

    void layoutSubviews() override;

private:
    std::function<void()> vedioButtonCallBack_;
    QLabel* icon_;
    QLabel* itemTitle_;
    QLabel* contentLaebl_;
    QWidget* sepView_;
    QWidget* midSepView_;
    QPushButton* vedioButton_;
};
