#pragma once
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ImageView.h"

class QLabel;
class QPushButton;

// The small dark box under the market's title with the address of the last location fix
// and a "重新定位" button, whose refresh icon turns until the owner stops it. One box
// exists at a time; its owner places it, shows and hides it and sets its text.
//
// The pointer above the box lies outside the box's frame, so it lives beside the box in
// the box's parent and follows the box.
class LoctionPopView : public QWidget {
    Q_OBJECT
public:
    static LoctionPopView* sharePopView();
    static void resetForTesting();
    ~LoctionPopView() override;

    QString address() const { return address_; }
    // Shows the text in the box and lays the box out for it (at most two lines).
    void setAddress(const QString& address);

    // The "重新定位" action: locates again when the permission allows it.
    void getUserLocation();
    void startAnimationForRefreshing();
    void stopAnimationForRefreshing();

    QWidget* bgView() const { return bgView_; }
    ImageView* topImageView() const { return topImageView_; }
    QPushButton* locationBtn() const { return locationBtn_; }
    ImageView* refreshImage() const { return refreshImage_; }
    QLabel* addressLabel() const { return addressLabel_; }

protected:
    bool event(QEvent* event) override;

private:
    LoctionPopView();
    void makeParts();
    void placePointer();

    QString address_;
    QWidget* bgView_ = nullptr;
    QPointer<ImageView> topImageView_;
    QPushButton* locationBtn_ = nullptr;
    ImageView* refreshImage_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QList<QPixmap> imageArray_;
};
