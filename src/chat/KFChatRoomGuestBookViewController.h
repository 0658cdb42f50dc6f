/*
 * Declares the leave-a-message form. The presenter sets peerId_, which submitAction passes to the
 * chat kit. The widget accessors return what createUI makes, so they are null until viewDidLoad
 * has run. The two checks are static and need no form.
 */
#pragma once
#include <QPointer>
#include <QString>

#include "platform/ViewController.h"

class AlertController;
class ImageView;
class QLabel;
class QPushButton;
class ScrollView;
class TextField;
class TextView;

// The leave-a-message form shown when no agent is online: a message and a phone number or
// an e-mail address, handed to the chat kit.
class KFChatRoomGuestBookViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    QString peerId() const { return peerId_; }
    void setPeerId(const QString& peerId) { peerId_ = peerId; }

    void viewDidLoad() override;
    void tapAction();
    void submitAction();

    static bool checkPhoneNumber(const QString& text);
    static bool checkEmailName(const QString& text);

    ScrollView* scrollView() const { return scrollView_; }
    TextView* messageTextView() const { return messageTextView_; }
    QLabel* textLabel() const { return textLabel_; }
    TextField* phoneTextField() const { return phoneTextField_; }
    TextField* emailTextField() const { return emailTextField_; }
    QPushButton* submitBtn() const { return submitBtn_; }

private:
    void createUI();
    void keyboardShow();
    void keyboardHide();
    void showAlertViewControllerWithTitle(const QString& text);

    QString peerId_;
    // Set by a valid submit and cleared only when the kit reports a failure, so it stays true
    // after a success.
    bool submitting_ = false;
    ScrollView* scrollView_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    TextView* messageTextView_ = nullptr;
    // The placeholder text drawn over the empty message box.
    QLabel* textLabel_ = nullptr;
    QLabel* messageLabel2_ = nullptr;
    ImageView* phoneIcon_ = nullptr;
    TextField* phoneTextField_ = nullptr;
    ImageView* emailIcon_ = nullptr;
    TextField* emailTextField_ = nullptr;
    QPushButton* submitBtn_ = nullptr;
};
