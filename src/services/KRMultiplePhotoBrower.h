#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class KRPhotoBrowerCell;
class QPushButton;
class QScrollArea;

// Several remote pictures full screen, one per page, swiped sideways, starting at the one
// the user tapped. The label at the top tells the page, "保  存" writes the current picture
// into the photo album, and a tap anywhere else flies the picture back and closes it.
class KRMultiplePhotoBrower : public QWidget {
    Q_OBJECT
public:
    // `formImageViews[i]` is the source view of page i. A start index outside the list
    // opens the nearest page; an empty list opens nothing.
    static void showImageWithUrls(const QStringList& urls, const QList<QLabel*>& formImageViews,
                                  qint64 currentIndex);

    explicit KRMultiplePhotoBrower(QWidget* parent = nullptr);

    QStringList imgURLs() const { return imgURLs_; }
    qint64 selectIndex() const { return selectIndex_; }
    // Moves to the page and shows its number.
    void setSelectIndex(qint64 index);
    QRectF endTempFrame() const { return endTempFrame_; }
    bool isSaving() const { return isSaving_; }
    QScrollArea* collectionView() const { return collectionView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QPushButton* saveButton() const { return saveButton_; }
    QList<KRPhotoBrowerCell*> cells() const { return cells_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupView();
    void setImgURLs(const QStringList& urls);
    void scrollViewDidScroll(int offset);
    void showPageNumber(qint64 page);
    QLabel* sourceViewAt(qint64 index) const;
    void show();
    void disMiss();
    void saveImage();
    void imageSavedToPhotosAlbum(bool ok);
    void settle(int releasedOffset);

    QStringList imgURLs_;
    QList<QPointer<QLabel>> fromImageViews_;
    qint64 selectIndex_ = 0;
    QScrollArea* collectionView_ = nullptr;
    QWidget* pages_ = nullptr;
    QList<KRPhotoBrowerCell*> cells_;
    QLabel* titleLabel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QRectF endTempFrame_;
    bool isSaving_ = false;
    // The swipe under way: where the finger went down and the offset it started from.
    int pressX_ = 0;
    int pressOffset_ = 0;
    bool pressed_ = false;
};
