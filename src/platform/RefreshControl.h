#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class ScrollView;

// What the pull-down header and the load-more footer share: a state, a title per state
// shown in the state label, and the action run when refreshing begins.
class RefreshControl : public QWidget {
    Q_OBJECT
public:
    enum State { Idle, Pulling, Refreshing, NoMoreData };

    explicit RefreshControl(std::function<void()> refreshingBlock, QWidget* parent = nullptr);

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == Refreshing; }
    // Enters the refreshing state and runs the action (nothing when already refreshing).
    virtual void beginRefreshing() = 0;
    // Back to idle.
    virtual void endRefreshing() = 0;

    void setTitle(const QString& title, State state);
    QString title(State state) const { return titles_.value(state); }
    QLabel* stateLabel() const { return stateLabel_; }
    void setBackgroundColor(const QColor& color);
    void setRefreshingBlock(std::function<void()> block) { refreshingBlock_ = std::move(block); }

    ScrollView* scrollView() const;
    // Set by the scroll view that the control is attached to.
    void setScrollView(ScrollView* scrollView);

protected:
    void setState(State state);
    void runRefreshingBlock();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    State state_ = Idle;
    QColor backgroundColor_ = Qt::transparent;
    QHash<int, QString> titles_;
    QLabel* stateLabel_;
    std::function<void()> refreshingBlock_;
    QPointer<ScrollView> scrollView_;
};
