#pragma once
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class IdentityDelegate;

// The role prompt laid over the main tab bar for a signed-in user without a role: on a
// dimmed backdrop a white card with the prompt text and three role cards tagged 1001
// "个人", 1002 "团队创建人" and 1003 "雇主创建人", and a close button above the card's
// top-right corner. Its layout follows the screen height (480, 568, other). It reports a
// card's tag and the close to its delegate, never removes itself, and takes every touch
// while shown.
class IDView : public QWidget {
    Q_OBJECT
public:
    explicit IDView(QWidget* parent = nullptr);

    IdentityDelegate* identityDelegate() const;
    // Not owned. A delegate that is a QObject is forgotten when it is destroyed.
    void setIdentityDelegate(IdentityDelegate* delegate);

    QWidget* card() const { return card_; }
    QPushButton* closeButton() const { return closeButton_; }
    // The role cards, top to bottom.
    QList<QWidget*> roleViews() const;

    // A role card was tapped: its tag goes to the delegate.
    void jumpBtnClick(int tag);
    // The close button: the delegate takes the prompt away.
    void jumpToHomePage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUI();

    IdentityDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    QPointer<QWidget> card_;
    QPointer<QPushButton> closeButton_;
    QList<QPointer<QWidget>> roleViews_;
};
