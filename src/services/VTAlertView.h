#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ZoomFadeEffect;

// The app's modal alert: a screen-sized view with a dimming layer and a white card holding
// an optional title, a message (or a picture-code entry) and a row of one or two buttons.
// Styles: 0 prompt, 1 notice, 2 titled message, 3 picture-code entry. A button tap hands
// the button's index to the completion and closes the alert (not index 1 of style 3).
class VTAlertView : public QWidget {
    Q_OBJECT
public:
    using CompleteHandle = std::function<void(VTAlertView* alert, qint64 buttonIndex)>;

    // `textAlignment`: 0 left, 1 centre, 2 right. A null `fatherView` means the key window.
    VTAlertView(const QString& title, const QString& message, qint64 textAlignment, qint64 style,
                QWidget* fatherView, const QStringList& buttonTitles);

    QString title() const { return title_; }
    QString message() const { return message_; }
    qint64 textAlignment() const { return textAlignment_; }
    qint64 alertViewStyle() const { return alertViewStyle_; }
    QWidget* fatherView() const { return fatherView_; }
    QStringList buttonTitleList() const { return buttonTitleList_; }
    CompleteHandle dialogViewCompleteHandle() const { return dialogViewCompleteHandle_; }
    QString telephone() const { return telephone_; }
    QLineEdit* codeTextField() const { return codeTextField_; }
    QLabel* errorLabel() const { return errorLabel_; }

    // Sets the title colour of the button with the tag 1000 + index.
    void setButtonColor(const QColor& color, qint64 index);
    // Stores the mobile number and loads its picture code at once.
    void setTelephone(const QString& telephone);
    void showWithCompletion(CompleteHandle completion);
    void showInView(QWidget* view, CompleteHandle completion);
    void closeView();
    // Loads a new picture code (style 3).
    void changPicCode();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setup();
    int buildMessage(int top);
    int buildCodeEntry(int top);
    void buildButtons(int rowTop, int rowHeight);
    void buildTitle();
    QPushButton* addButton(const QString& title, qint64 index, const QRect& frame,
                           const QColor& color);
    void buttonAction(QPushButton* button);
    bool hasTitleLabel() const;

    QString title_;
    QString message_;
    qint64 textAlignment_;
    qint64 alertViewStyle_;
    QPointer<QWidget> fatherView_;
    QStringList buttonTitleList_;
    CompleteHandle dialogViewCompleteHandle_;
    QString telephone_;
    QLineEdit* codeTextField_ = nullptr;
    QLabel* errorLabel_ = nullptr;

    QWidget* bgView_ = nullptr;
    QWidget* contentView_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QWidget* codeView_ = nullptr;
    QLabel* codeImgView_ = nullptr;
    ZoomFadeEffect* contentEffect_ = nullptr;
    bool closing_ = false;
};
