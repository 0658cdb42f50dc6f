#pragma once
#include <QImage>
#include <functional>

#include "shell/CustomNaviBar.h"
#include "shell/RootViewController.h"

class FitImageView;
class QPushButton;

// The confirm screen of a picture chosen from the album: the picture over black, with
// "取消" back to the album and "确定" to take it. It hides the picker's navigation bar
// while it shows.
class ImgViewController : public RootViewController {
    Q_OBJECT
public:
    ImgViewController();

    QImage image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }
    void setSureCallBack(std::function<void()> callBack) { sureCallBack_ = std::move(callBack); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    QWidget* scrollView() const { return scrollView_; }
    FitImageView* imgView() const { return imgView_; }
    QWidget* toolBar() const { return toolBar_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* sureButton() const { return sureButton_; }

private:
    void cancelClick();
    void sureButtonclick();

    QWidget* scrollView_ = nullptr;
    FitImageView* imgView_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* sureButton_ = nullptr;
    QImage image_;
    std::function<void()> sureCallBack_;
};
