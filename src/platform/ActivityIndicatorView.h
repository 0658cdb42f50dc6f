#pragma once
#include <QTimer>
#include <QWidget>

// The small turning wheel that says something is under way; hidden while stopped.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(QWidget* parent = nullptr);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return turning_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
    bool turning_ = false;
};
