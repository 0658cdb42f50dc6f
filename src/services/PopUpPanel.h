#pragma once
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "services/QWDatePickerAppearance.h"

class QGraphicsOpacityEffect;
class QLabel;

// The frame every pop-up picker shares: a mask that dims the window and swallows taps, a
// panel with a coloured header, the picker's own content view below it and the cancel and
// commit buttons side by side at the bottom, all styled from the appearance. A button tap
// reports the picker's result with the button's tag (9999 cancel, 10000 commit) and takes
// the panel off the window.
class PopUpPanel : public QWidget {
    Q_OBJECT
public:
    ~PopUpPanel() override;

    // The settings to change (and the result block to set) before showing.
    QWDatePickerAppearance& appearance() { return appearance_; }

    // Applies the settings and pops the panel up in the middle of the key window.
    void show();
    // Takes the mask and the panel off the window at once; the panel goes back to the view
    // that held it before it was shown.
    void hidden();
    void reloadAppearance();

    QLabel* headerView() const { return headerView_; }
    QPushButton* cancelBtn() const { return cancelBtn_; }
    QPushButton* commitBtn() const { return commitBtn_; }
    QPushButton* maskView() const { return maskView_; }

protected:
    // `name` is the panel's object name and the prefix of its parts' names.
    PopUpPanel(const QString& name, QWidget* parent);

    // The picker's own view, placed between the header and the buttons.
    void setContentView(QWidget* content) { contentView_ = content; }
    // Applies the content's own settings; runs at the end of every reloadAppearance.
    virtual void reloadContent() {}
    // Hands the current choice and the tapped button's tag to the result block.
    virtual void reportResult(qint64 tag) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutSubviews();
    // Pops the panel from a tenth of its size over 1.2 times back to its own size.
    void popAnimation(int durationMs);
    void footViewButtonClick(QPushButton* button);

    QWDatePickerAppearance appearance_;
    QPointer<QPushButton> maskView_;
    QGraphicsOpacityEffect* maskOpacity_ = nullptr;
    QWidget* contentView_ = nullptr;
    QLabel* headerView_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* commitBtn_ = nullptr;
    QWidget* horizonLine_ = nullptr;
    QWidget* verticalLine_ = nullptr;
    // The creator's view the panel goes back to when it is taken off the window.
    QPointer<QWidget> owner_;
};
