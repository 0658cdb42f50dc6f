#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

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
    std::function<void()> onBack;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* titleLabel_;
    QPushButton* backButton_;
};
