#pragma once
#include <QWidget>

class BillButtonDelegate;
class QLabel;
class QPushButton;

// The wallet's header: the available balance on the top image with the withdraw button,
// then the frozen and the under-review rows, which report taps to the delegate.
class ExtensionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrozenRowTag = 1001;
    static constexpr int kAuditRowTag = 1002;

    explicit ExtensionView(QWidget* parent = nullptr);

    QLabel* moneyLabel() const { return moneyLabel_; }
    QLabel* balanceLabel() const { return balanceLabel_; }
    QLabel* auditingLabel() const { return auditingLabel_; }
    QPushButton* moneyBtn() const { return moneyBtn_; }
    QPushButton* balanceQuestion() const { return balanceQuestion_; }
    QWidget* frozenRow() const { return frozenRow_; }
    QWidget* auditRow() const { return auditRow_; }

    // Not owned.
    void setDelegate(BillButtonDelegate* delegate) { delegate_ = delegate; }
    // The action of the rows' tap recognisers: tells the delegate the row's tag.
    void billDetail(QWidget* row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeRow(int tag, const QString& caption, QLabel*& amount, QLabel*& captionLabel);

    BillButtonDelegate* delegate_ = nullptr;
    QLabel* topImage_;
    QLabel* moneyLabel_;
    QLabel* caption_;
    QPushButton* moneyBtn_;
    QWidget* frozenRow_;
    QLabel* frozenCaption_ = nullptr;
    QLabel* balanceLabel_ = nullptr;
    QPushButton* balanceQuestion_;
    QWidget* line1_;
    QWidget* auditRow_;
    QLabel* auditCaption_ = nullptr;
    QLabel* auditingLabel_ = nullptr;
    QWidget* line2_;
};
