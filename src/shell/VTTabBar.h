#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "shell/VTTabBarButton.h"

class VTTabBarDelegate;

// The app's own tab bar, laid over the system one. Its child views are exactly its
// buttons in tab order; button i has the tag i and its title label the tag i + 1000.
// A tap selects the button, tells the delegate and keeps the "ColorEggCount" tap counter.
class VTTabBar : public QWidget {
    Q_OBJECT
public:
    explicit VTTabBar(QWidget* parent = nullptr);

    // The delegate is not owned; it must outlive the bar or clear itself.
    VTTabBarDelegate* delegate() const { return delegate_; }
    void setDelegate(VTTabBarDelegate* delegate) { delegate_ = delegate; }
    VTTabBarButton* selectedBtn() const { return selectedBtn_; }
    void setSelectedBtn(VTTabBarButton* button) { selectedBtn_ = button; }

    // Adds a button with its icons and grey title; the button at index 0 is selected at once.
    void addButtonWithImage(const QPixmap& image, const QPixmap& selectedImage,
                            const QString& title, qint64 index);
    // Button i of n takes (i*W/n, 0, W/n, H - 4) and its label (0, h - 12, w, 10).
    void layoutSubviews();
    void clickBtn(VTTabBarButton* button);
    // Shows the button at `index` as the selected one, as a tap would, without telling the
    // delegate or counting a tap: for a tab that the app brings to the front itself.
    void showSelected(qint64 index);
    // Shows or hides the red dot of the button at `index`; other indices do nothing.
    void setBtnUnreadFlag(bool flag, qint64 index);

    QList<VTTabBarButton*> buttons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void colourLabel(VTTabBarButton* button, const QColor& colour);
    void countTap(qint64 tag);
    VTTabBarDelegate* delegate_ = nullptr;
    QPointer<VTTabBarButton> selectedBtn_;
};
