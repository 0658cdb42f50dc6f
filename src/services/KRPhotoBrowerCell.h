#pragma once
#include <QString>
#include <QWidget>

class FitImageView;

// One page of the browser of several pictures: the picture of one address, aspect fit.
class KRPhotoBrowerCell : public QWidget {
    Q_OBJECT
public:
    explicit KRPhotoBrowerCell(QWidget* parent = nullptr);

    QString targetURL() const { return targetURL_; }
    // Stores the address and loads its picture; a page whose picture fails stays empty.
    void setTargetURL(const QString& url);
    FitImageView* targetImgView() const { return targetImgView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* scrollView_ = nullptr;
    FitImageView* targetImgView_ = nullptr;
    QString targetURL_;
};
