/*
 * Builds the screen that reports a passed real-name check: a pushed page bar with a back button,
 * the finished mark, a title, and grey rows for the name and the masked identity-card number. The
 * name and number must be set before the view loads, because they are written into the labels only
 * there.
 */
#include "account/AuthSuccessViewController.h"

#include "account/NoticeViews.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Look.h"
#include "services/RegularTool.h"

AuthSuccessViewController::AuthSuccessViewController(QObject* parent)
    : RootViewController(parent) {}

QString AuthSuccessViewController::maskedNumber(const QString& cerID) {
    if (!RegularTool::checkIdentityCard(cerID)) return cerID;
    QString masked = cerID;
    // Keeps the first six and the last four characters. For an 18-character number, size − 10 = 8
    // characters from index 6 become eight asterisks, so the length stays 18.
    return masked.replace(6, cerID.size() - 10, QString(8, '*'));
}

void AuthSuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    naviBar_ = NoticeViews::pushedPage(this, "实名认证");
    QWidget* root = view();
    const int w = Screen::width();
    backBtn_ = NoticeViews::imageButton(naviBar_, "backBtn", "chevron_left", QRect(0, 20, 60, 44),
                                        QSize(12, 20));
    connect(backBtn_, &QPushButton::clicked, this, &AuthSuccessViewController::backBtnClick);

    NoticeViews::finishedMark(root);
    titleLabel_ =
        NoticeViews::label(root, "titleLabel", 20, look::kTitleText, QRect(20, 214, w - 40, 30));
    titleLabel_->setText("实名认证已通过");
    nameLabel_ = NoticeViews::label(root, "nameLabel", look::kRowFontSize, look::kGreyText,
                                    QRect(20, 264, w - 40, 24));
    cerIDLable_ = NoticeViews::label(root, "cerIDLable", look::kRowFontSize, look::kGreyText,
                                     QRect(20, 294, w - 40, 24));

    // With no number this row stays blank, while the name row always shows its prefix, even for an
    // empty name.
    if (!cerID_.isEmpty()) cerIDLable_->setText(QString("身份证号:%1").arg(maskedNumber(cerID_)));
    nameLabel_->setText(QString("姓名:%1").arg(name_));
}

void AuthSuccessViewController::backBtnClick() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
