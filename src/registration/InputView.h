#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class RepeatingTimer;
#include "services/Sender.h"
#include "services/VTAlertView.h"

// The one-field input row of the registration and forgotten-password screens, in three
// kinds: mobile number, SMS code and password. It owns the title above the field, the
// underline that turns orange while editing, the red result line (an error or a link to
// sign in), the live validity check reported to the screen, and for the SMS-code kind the
// code exchange with the back end: sending the code with its 60-second resend countdown,
// the picture-code prompt the back end may ask for, and checking the typed code.
class InputView : public QWidget {
    Q_OBJECT
public:
    enum Kind { Mobile = 0, Code = 1, Password = 2 };
    using ResultCallBack = std::function<void(bool valid)>;
    using LoginCallBack = std::function<void(const QString& text)>;

    InputView(const QRect& frame, qint32 type, QWidget* parent = nullptr);
    ~InputView() override;

    void setTitle(const QString& title, const QString& placeHolder);
    // The number the SMS code goes to; the mobile kind shows it in the field.
    void setTelephoneNumber(const QString& number);
    QString telephoneNumber() const { return telephoneNumber_; }
    // Told whenever the input may have turned valid or invalid.
    void setInputResultCallBack(ResultCallBack callBack) {
        inputResultCallBack_ = std::move(callBack);
    }
    // Told YES when the back end accepted the typed SMS code.
    void setCodeCallBack(ResultCallBack callBack) { codeCallBack_ = std::move(callBack); }
    // Told the field's text when the result line's link is tapped.
    void setLoginCallBack(LoginCallBack callBack) { loginCallBack_ = std::move(callBack); }

    qint32 inputType() const { return inputType_; }
    bool isImgCode() const { return isImgCode_; }
    qint64 restTime() const { return restTime_; }
    QString currentCode() const { return currentCode_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLineEdit* textField() const { return textField_; }
    QLabel* resultLabel() const { return resultLabel_; }
    QWidget* bottomLine() const { return bottomLine_; }
    QPushButton* getCodeButton() const { return getCodeButton_; }
    QPushButton* showPWButton() const { return showPWButton_; }
    VTAlertView* alertView() const { return alertView_; }
    // Whether the text is valid input for the kind.
    bool isValidInput(const QString& text) const;
    // The longest text of the kind, in UTF-16 units.
    int maximumLength() const;

    // Asks the back end to text a code to the number (with the accepted picture code).
    void sendMessage();
    // Asks the back end whether the typed code is right; `finished` runs after any outcome.
    void isInputRightCode(const std::function<void()>& finished = {});
    // Hides the result line, or shows the message in it, as a link to sign in when `link`.
    void changeResultLable(bool hide, const QString& message, bool isAllreadyRegist);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited(const QString& text);
    void checkTelephoneNumber(const QString& candidate);
    void countdownTick();
    void showPicCodeView();
    void closeAlert();
    void setCodeButtonTappable(bool tappable);

    qint32 inputType_;
    QString telephoneNumber_;
    QString currentCode_ = QStringLiteral("");
    qint64 restTime_ = 60;
    bool isEnable_ = false;
    bool isImgCode_ = false;
    bool focusedOnce_ = false;
    bool sending_ = false;
    bool checking_ = false;
    RepeatingTimer* timer_ = nullptr;
    QPointer<VTAlertView> alertView_;
    QLabel* titleLabel_;
    QLineEdit* textField_;
    QPointer<QWidget> bottomLine_;
    QPointer<QLabel> resultLabel_;
    QPushButton* getCodeButton_ = nullptr;
    QPushButton* showPWButton_ = nullptr;
    ResultCallBack inputResultCallBack_;
    ResultCallBack codeCallBack_;
    LoginCallBack loginCallBack_;
    Sender api_;
};
