#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/ScrollView.h"

class IdentityViewDelegate;

// The role-choice view shown after account creation: the headline "恭喜您 注册成功", the
// prompt, three role cards (individual, team creator, employer) and the skip link. Its
// layout follows the main screen's height when it is built (480, 568, or any other); it
// turns each tap into a message to its delegate and does nothing else.
class IdentityView : public ScrollView {
    Q_OBJECT
public:
    explicit IdentityView(QWidget* parent = nullptr);

    IdentityViewDelegate* identityDelegate() const;
    // Not owned; a delegate that is a QObject is forgotten when it is destroyed.
    void setIdentityDelegate(IdentityViewDelegate* delegate);

    QWidget* personView() const { return personView_; }
    QWidget* teamView() const { return teamView_; }
    QWidget* employerView() const { return employerView_; }
    QPushButton* skipButton() const { return skipButton_; }

    void personBtnClick();
    void teamBtnClick();
    void employerBtnClick();
    void marketBtnClick();

private:
    struct Metrics;
    void setUI();
    QWidget* addCard(const Metrics& m, int top, const QString& image, const QString& name,
                     const QString& description, int imageLeft, const QString& objectName);

    QPointer<QWidget> personView_;
    QPointer<QWidget> teamView_;
    QPointer<QWidget> employerView_;
    QPointer<QPushButton> skipButton_;
    IdentityViewDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
