#pragma once
#include <QPointer>
#include <QWidget>

class IdentityDelegate;

// The role-choice overlay: a card with a close button, a prompt and three role cards
// tagged 1001 "个人", 1002 "团队创建人" and 1003 "雇主创建人". It reports taps to its
// delegate and never removes itself; it takes every touch while shown.
class IDView : public QWidget {
    Q_OBJECT
public:
    explicit IDView(QWidget* parent = nullptr);

    IdentityDelegate* identityDelegate() const;
    // Not owned. A delegate that is a QObject is forgotten when it is destroyed.
    void setIdentityDelegate(IdentityDelegate* delegate);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addRoleCard(QWidget* card, int tag, const QString& caption, int y);
    IdentityDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
