#pragma once
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <memory>

#include "account/PersonalModel.h"
#include "shell/RootViewController.h"

class ScrollView;

// The first screen of the real-name verification ("实名认证"): three photo slots (the front
// and the back of the identity card, the worker holding it), each uploaded right after it is
// picked and kept by its object key; "下一步" goes on to the identity details once all three
// keys are there. One upload runs at a time: while it runs every slot ignores taps.
class AuthenticationViewController : public RootViewController {
    Q_OBJECT
public:
    static constexpr int kFrontTag = 9001;
    static constexpr int kBackTag = 9002;
    static constexpr int kHandTag = 9003;
    static constexpr int kProgressTag = 1000;

    explicit AuthenticationViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // The profile the "我的" tab loaded, handed to the next step.
    std::shared_ptr<PersonalModel> person() const { return person_; }
    void setPerson(std::shared_ptr<PersonalModel> person) { person_ = std::move(person); }

    ScrollView* scrollView() const { return scrollView_; }
    QLabel* imageFront() const { return imageFront_; }
    QLabel* imageBack() const { return imageBack_; }
    QLabel* imageHand() const { return imageHand_; }
    QString pathFront() const { return pathFront_; }
    QString pathBack() const { return pathBack_; }
    QString pathHand() const { return pathHand_; }
    bool uploading() const { return uploading_; }
    QPushButton* nextButton() const { return nextButton_; }
    // The progress strips of a slot, oldest first.
    static QList<QWidget*> progressStrips(QLabel* slot);
    // The delete button of a filled slot, or none.
    static QPushButton* clearButton(QLabel* slot);

    void sectionTap(int tag);
    void clearBtnClick(QLabel* slot);
    void nextStep();

private:
    QLabel* makeSlot(QWidget* parent, const QRect& frame, const QRect& placeholderFrame,
                     const QString& placeholder, const QString& prompt, int tag);
    void photoPicked(QLabel* slot, QPushButton* tapButton, const QImage& image);
    void uploadFinished(QLabel* slot, QWidget* strip, const QImage& image, bool ok,
                        const QString& objectKey);
    QString* pathOf(QLabel* slot);

    std::shared_ptr<PersonalModel> person_;
    QPointer<ScrollView> scrollView_;
    QPointer<QLabel> imageFront_;
    QPointer<QLabel> imageBack_;
    QPointer<QLabel> imageHand_;
    QPointer<QLabel> targetImgView_;
    QPointer<QPushButton> nextButton_;
    QString pathFront_;
    QString pathBack_;
    QString pathHand_;
    bool uploading_ = false;
};
