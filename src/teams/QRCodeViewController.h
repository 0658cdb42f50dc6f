#pragma once
#include <QPointer>
#include <QString>
#include <QUrl>

#include "shell/RootViewController.h"

class QLabel;
class QPushButton;

// "二维码": the QR code of an invitation link, drawn by the back end ("QRcode/generate") and
// loaded as an image, with the button that saves it to the photo album.
class QRCodeViewController : public RootViewController {
    Q_OBJECT
public:
    static constexpr int kImageSide = 210;
    static constexpr int kRequestedWidth = 240;

    explicit QRCodeViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;

    QString urlStr() const { return urlStr_; }
    void setUrlStr(const QString& value) { urlStr_ = value; }
    QString teamID() const { return teamID_; }
    void setTeamID(const QString& value) { teamID_ = value; }

    // The API base URL, "QRcode/generate?url=", the link escaped as a query value, "&w=240".
    QUrl codeImageURL() const;

    void setupUI();
    void saveCodeImg();

    QLabel* msgLabel() const { return msgLabel_; }
    QLabel* codeImg() const { return codeImg_; }
    QPushButton* saveButton() const { return saveButton_; }

private:
    QString urlStr_;
    QString teamID_;
    QPointer<QLabel> msgLabel_;
    QPointer<QLabel> codeImg_;
    QPointer<QPushButton> saveButton_;
};
