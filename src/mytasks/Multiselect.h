#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/TableView.h"
#include "services/QWDatePickerAppearance.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

// The pop-up list of a choice widget: a coloured header, one row per option with a check
// image, and cancel and commit buttons side by side at the bottom, over a dimmed mask that
// swallows taps. One option or several may be chosen; a button tap reports the chosen
// indexes (in the order they were chosen) and the button's tag, then closes the panel.
class Multiselect : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    // Only the width of `frame` is used; the height follows the number of options.
    Multiselect(const QRect& frame, const QStringList& titleArray, bool ismultiple,
                const QList<qint64>& currentIndexs, QWidget* parent = nullptr);
    explicit Multiselect(QWidget* parent = nullptr);
    ~Multiselect() override;

    // The settings to change (and the result block to set) before showing.
    QWDatePickerAppearance& appearance() { return appearance_; }

    QStringList array() const { return array_; }
    bool ismultiple() const { return ismultiple_; }
    QList<qint64> selectIndexs() const { return selectIndexs_; }

    // Applies the settings and pops the panel up in the middle of the key window.
    void show();
    // Takes the mask and the panel off the window at once.
    void hidden();
    void reloadAppearance();

    // The panel's height for `count` options with the default header and button heights.
    static int heightForCount(qsizetype count);

    TableView* selectTable() const { return selectTable_; }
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

    QWDatePickerAppearance appearance_;
    QStringList array_;
    bool ismultiple_ = false;
    QList<qint64> selectIndexs_;
    TableView* selectTable_ = nullptr;
    QLabel* headerView_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* commitBtn_ = nullptr;
    QWidget* horizonLine_ = nullptr;
    QWidget* verticalLine_ = nullptr;
    QPointer<QPushButton> maskView_;
    QGraphicsOpacityEffect* maskOpacity_ = nullptr;
    // The view that held the panel before it was shown; it goes back there when closed.
    QPointer<QWidget> owner_;
};
