#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/NavigationItem.h"

class QLabel;
class QPushButton;

// The system navigation bar of a navigation stack: 64 points (status bar included),
// the top screen's title and a back button when there is a screen to go back to.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    struct Appearance {
        QColor barTint = QColor(248, 248, 248);
        QColor titleColor = Qt::black;
        QFont titleFont;
        QColor tint = QColor(0, 122, 255);
        QFont buttonFont;
    };
    static constexpr int kHeight = 64;

    explicit NavigationBar(QWidget* parent = nullptr);
    // The look shared by every navigation bar made afterwards.
    static Appearance& appearance();

    void setTitle(const QString& title);
    QString title() const;
    void setBackVisible(bool visible);
    // Shows the item of `owner`, the top screen: its title view in place of the title and
    // its left view in place of the back button. The views of other screens are hidden
    // with the holder the bar keeps for each screen, so a screen's own hiding of a view
    // stays as the screen left it.
    void setItem(QObject* owner, const NavigationItem& item);
    // The bar's own colour and the colour of its back button, for every screen after.
    void setBarTintColor(const QColor& color);
    QColor barTintColor() const { return barTint_; }
    void setTintColor(const QColor& color);
    std::function<void()> onBack;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutItem();

    QWidget* holderOf(QObject* owner);

    NavigationItem item_;
    QHash<QObject*, QPointer<QWidget>> holders_;
    QColor barTint_;
    QColor tint_;
    bool backWanted_ = false;
    QLabel* titleLabel_;
    QPushButton* backButton_;
};
