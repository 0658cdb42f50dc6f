#pragma once
#include <QPointer>
#include <QPushButton>

#include "platform/TableCell.h"
#include "services/TextFieldNoPast.h"

class QLabel;

// A row of the change-password screen: its title, a password field that refuses paste and
// selection, and, on the new-password row only, a toggle that shows the typed text.
class PWEditCell : public TableCell {
    Q_OBJECT
public:
    explicit PWEditCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                        QWidget* parent = nullptr);

    // 0 the old password, any other the new one.
    int passwordType() const { return passwordType_; }
    void setPasswordType(int type);

    QPushButton* secuButton() const { return secuButton_; }
    TextFieldNoPast* pwTextField() const { return pwTextField_; }
    QLabel* pwTitle() const { return pwTitle_; }

    void secuBtnClick();
    void layoutSubviews() override;

private:
    void awakeFromNib();

    int passwordType_ = 0;
    QPointer<QPushButton> secuButton_;
    QPointer<TextFieldNoPast> pwTextField_;
    QPointer<QLabel> pwTitle_;
};
