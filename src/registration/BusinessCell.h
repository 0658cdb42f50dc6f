#pragma once
#include <QLabel>
#include <QPointer>

#include "platform/TableCell.h"

// The 80-high row of one business category: on a #f0f0f0 ground a white card with the
// icon, the name (#545454), the introduction (#909090) and a mark at the right (a tick of
// the business choice, an arrow of the task type). A name or an introduction too long for
// its line ends with "…".
class BusinessCell : public TableCell {
    Q_OBJECT
public:
    explicit BusinessCell(CellStyle style = StyleDefault,
                          const QString& reuseIdentifier = QStringLiteral("BusinessCell"),
                          QWidget* parent = nullptr);

    QWidget* bottomView() const { return bottomView_; }
    QWidget* backView() const { return backView_; }
    QLabel* iconImageView() const { return iconImageView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subTitleLabel() const { return subTitleLabel_; }
    QLabel* selectImageView() const { return selectImageView_; }
    // The mark's image by name ("Selected_large", "unselect_large", "Arrow").
    void setMark(const QString& imageName);
    QString mark() const { return mark_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    QPointer<QWidget> bottomView_;
    QPointer<QWidget> backView_;
    QPointer<QLabel> iconImageView_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> subTitleLabel_;
    QPointer<QLabel> selectImageView_;
    QString mark_;
};
