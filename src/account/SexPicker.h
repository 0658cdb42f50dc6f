#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/TableView.h"
#include "services/QWDatePickerAppearance.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

// A pop-up panel for choosing the sex "男" or "女" in place: a mask dims the window, the
// panel shows a header, the two choices with a check image and the cancel and commit
// buttons. A button reports the current choice and its tag (9999 cancel, 10000 commit) to
// the appearance's sexResultCallBack and closes the panel; a tap on the mask does nothing.
class SexPicker : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // A panel as wide as `frame`, 160 high; an empty `currentSex` chooses "男".
    SexPicker(const QRect& frame, const QString& currentSex, QWidget* parent = nullptr);
    // A panel of no size with nothing chosen.
    explicit SexPicker(QWidget* parent = nullptr);
    ~SexPicker() override;

    QString currentSex() const { return currentSex_; }
    void setCurrentSex(const QString& sex) { currentSex_ = sex; }
    // The settings to change (and the result block to set) before showing.
    QWDatePickerAppearance& appearance() { return appearance_; }

    // Applies the settings and pops the panel up over the key window.
    void show();
    // Takes the mask and the panel off the window at once.
    void hidden();
    void reloadAppearance();

    TableView* sexPicker() const { return sexPicker_; }
    QLabel* headerView() const { return headerView_; }
    QPushButton* cancelBtn() const { return cancelBtn_; }
    QPushButton* commitBtn() const { return commitBtn_; }
    QPushButton* maskView() const { return maskView_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commonInit();
    void layoutSubviews();
    void animationWithView(QWidget* view, int durationMs);
    void footViewButtonClick(QPushButton* button);

    QString currentSex_;
    QWDatePickerAppearance appearance_;
    QStringList array_{"男", "女"};
    QPointer<QPushButton> maskView_;
    QGraphicsOpacityEffect* maskOpacity_ = nullptr;
    TableView* sexPicker_ = nullptr;
    QLabel* headerView_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* commitBtn_ = nullptr;
    QWidget* horizonLine_ = nullptr;
    QWidget* verticalLine_ = nullptr;
    // The creator's view the panel goes back to when it is taken off the window.
    QPointer<QWidget> owner_;
};
