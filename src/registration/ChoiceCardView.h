#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

// A large white answer card of the wizard's choice steps: an optional icon at the left,
// the answer's text, and an arrow at the right. A tap anywhere on it (text, icon and arrow
// included) runs its action.
class ChoiceCardView : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString icon;        // image name; none for no icon
        int iconSide = 0;    // square icon, vertically centred
        int iconLeft = 0;    // from the card's left edge
        int textLeft = 0;    // from the icon's right edge (from the card's left without icon)
        int arrowSide = 0;   // the image "Arrow", vertically centred
        int arrowRight = 0;  // from the card's right edge
        int cornerRadius = 4;
    };

    ChoiceCardView(QWidget* parent, int tag, const QString& text, const Look& look,
                   std::function<void()> action);

    QLabel* textLabel() const { return textLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Look look_;
    QPointer<QLabel> icon_;
    QPointer<QLabel> textLabel_;
    QPointer<QLabel> arrow_;
};
