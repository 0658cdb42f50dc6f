#pragma once
#include <QLabel>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class FitImageView;
class QGraphicsOpacityEffect;
class QPushButton;

// One picture full screen over the key window. It flies in from the image view the user
// tapped (or fades in without one), closes with a tap on the picture by flying back, and
// saves the shown picture into the photo album with "保存". It removes itself when closed.
class KRPhotoBrower : public QWidget {
    Q_OBJECT
public:
    // A remote picture; a null or empty address enlarges the source view's picture.
    static void showImageWithUrl(const QString& url, QLabel* formImageView);
    // A local picture file; a missing or unreadable file leaves the browser empty.
    static void showLocalImageWithUrl(const QString& path, QLabel* formImageView);

    explicit KRPhotoBrower(QWidget* parent = nullptr);

    QLabel* fromImageView() const { return fromImageView_; }
    QString targetImageURLStr() const { return targetImageURLStr_; }
    QRectF endTempFrame() const { return endTempFrame_; }
    FitImageView* targetImageView() const { return targetImageView_; }
    QWidget* toolBar() const { return toolBar_; }

    // The opening and closing geometry shared with the browser of several pictures.
    // The view's frame in the key window's coordinates; zero without a view.
    static QRect sourceRect(const QLabel* view);
    // The largest centred rectangle of the screen in which the view's picture fits; the
    // whole screen when there is no view or no picture.
    static QRectF fittedRect(const QLabel* view);
    // An aspect-fit picture laid over the key window, for the flights in and out.
    static QLabel* flyingImageView(const QRectF& frame, const QPixmap& picture);
    // Fades `browser` out while `flying` goes to `to`; then both go.
    static void closeFlying(QWidget* browser, QLabel* flying, const QRect& to);
    // Gives the view an opacity that animations can change.
    static QGraphicsOpacityEffect* opacityOf(QWidget* view, double initial);
    // The animation of both flights.
    static constexpr int kFlightMs = 300;
    // Whether the album may be written; when not, tells the user how to allow it, in an
    // alert over `fatherView`.
    static bool checkAlbumPermission(QWidget* fatherView);
    // The toast that ends a write to the album.
    static void reportSaved(bool ok);

private:
    static KRPhotoBrower* addToKeyWindow(const QString& target, QLabel* formImageView);
    void setupView();
    void setupToolBar();
    void show();
    void showLocalImg();
    void open();
    void disMiss();
    void saveImae();

    QPointer<QLabel> fromImageView_;
    QString targetImageURLStr_;
    QWidget* bgView_ = nullptr;
    QWidget* scrollView_ = nullptr;
    FitImageView* targetImageView_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QRectF endTempFrame_;
};
