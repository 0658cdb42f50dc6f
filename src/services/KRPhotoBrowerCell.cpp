#include "services/KRPhotoBrowerCell.h"

#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/FitImageView.h"

KRPhotoBrowerCell::KRPhotoBrowerCell(QWidget* parent) : QWidget(parent) {
    setObjectName("KRPhotoBrowerCell");
    scrollView_ = new QWidget(this);
    targetImgView_ = new FitImageView(scrollView_);
    targetImgView_->setObjectName("KRPhotoBrowerCellImage");
}

void KRPhotoBrowerCell::setTargetURL(const QString& url) {
    targetURL_ = url;
    ImageLoader::shared().setImage(targetImgView_, QUrl(url));
}

void KRPhotoBrowerCell::resizeEvent(QResizeEvent*) {
    scrollView_->setGeometry(rect());
    targetImgView_->setGeometry(rect());
}
