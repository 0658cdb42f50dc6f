#pragma once
#include <QAbstractButton>
#include <QPixmap>

// A button of the main tab bar: a 28 x 28 icon centred 4 points from the top (the
// selected icon while selected), never a pressed look, and a red dot for news.
class VTTabBarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit VTTabBarButton(QWidget* parent = nullptr);

    void setImage(const QPixmap& image) {
        image_ = image;
        update();
    }
    void setSelectedImage(const QPixmap& image) {
        selectedImage_ = image;
        update();
    }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // Where the icon lies: (w/2 - 14, 4, 28, 28) for a button w wide, whatever the content.
    QRect imageRectForContentRect(const QRect& contentRect) const;

    // Shows the red dot (made the first time) or hides it.
    void showUnreadFlag(bool show);
    QWidget* redFlag() const { return redFlag_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRedFlag();
    QPixmap image_;
    QPixmap selectedImage_;
    bool selected_ = false;
    QWidget* redFlag_ = nullptr;
};
