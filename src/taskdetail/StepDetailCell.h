#pragma once
#include <QJsonObject>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class TappableRangeLabel;

// One step of a task's step list: its number on an orange timeline, its description with
// tappable links, and its pictures (one picture sized to fit 140 points, or a grid of
// three columns of tiles). A tap on a picture opens the multi-picture viewer.
class StepDetailCell : public QWidget {
    Q_OBJECT
public:
    explicit StepDetailCell(QWidget* parent = nullptr);

    // The tile side of the picture grid: 70 points on a screen 375 points wide.
    static qreal tileSide();

    // Shows one step; a missing member leaves that part as it was.
    void setDataDic(const QJsonObject& step);
    // The height the step needs at the current width.
    int rowHeight() const;
    // Called when a single picture's size arrives later and the row's height changes.
    void setSizeChangedHandler(std::function<void()> handler) { sizeChanged_ = std::move(handler); }

    QLabel* setpNumLabel() const { return setpNumLabel_; }
    TappableRangeLabel* stepInfoLabel() const { return stepInfoLabel_; }
    QWidget* imgView() const { return imgView_; }
    QWidget* topMaskView() const { return topMaskView_; }
    QWidget* bottomMaskView() const { return bottomMaskView_; }
    qreal imgViewHeight() const { return imgViewHeight_; }
    qreal labelBottom() const { return labelBottom_; }
    QStringList imgURLs() const { return imgURLs_; }
    QList<QLabel*> pictureViews() const;

    // The size of the picture at the URL from the image loader's memory cache, else none
    // (zero size): a picture read from the disk cache or the network re-measures the row.
    static QSizeF cachedImageSize(const QString& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void urlValidation(const QString& text);
    void buildPictures(const QString& attachments);
    void layoutSinglePicture(QLabel* picture, const QSizeF& size);
    void imgViewClick(int index);
    void layoutRow();

    QJsonObject dataDic_;
    QStringList imgURLs_;
    QLabel* setpNumLabel_;
    QWidget* flagView_;
    QWidget* lineView_;
    QWidget* topMaskView_;
    QWidget* bottomMaskView_;
    TappableRangeLabel* stepInfoLabel_;
    QWidget* imgView_;
    qreal imgViewHeight_;
    qreal labelBottom_;
    std::function<void()> sizeChanged_;
};
