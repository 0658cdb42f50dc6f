#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include "platform/PageControl.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"

// The screen of a user who is not signed in: three pictures to swipe through with a page
// indicator, a button to create an account and one to sign in. It is the root of a plain
// navigation stack whose bar is hidden.
class GuiderViewController : public ViewController, public ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPages = 3;

    explicit GuiderViewController(QObject* parent = nullptr);

    ScrollView* bgScrollView() const { return bgScrollView_; }
    PageControl* pageControl() const { return pageControl_; }
    QPushButton* nibRegisterButton() const { return nibRegisterButton_; }
    QPushButton* nibLoginButton() const { return nibLoginButton_; }

    // Pushes the account creation at its first step.
    void registerClick();
    // Pushes the sign-in screen.
    void loginClick();

    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    // The name of the guide picture of `page` (1 to 3) for a screen `height` points high.
    static QString pictureName(int page, int height);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void addPictures();
    // The pages behind the first, read by the image loader's workers.
    void loadLaterPictures();
    QPointer<ScrollView> bgScrollView_;
    QPointer<PageControl> pageControl_;
    QPointer<QPushButton> nibRegisterButton_;
    QPointer<QPushButton> nibLoginButton_;
    QList<QPointer<QLabel>> pictures_;
    bool laterPicturesAsked_ = false;
};
