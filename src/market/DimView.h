#pragma once
#include <QWidget>

// A black layer whose opacity animates; it takes the touches under it.
class DimView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
public:
    explicit DimView(QWidget* parent = nullptr) : QWidget(parent) {}
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) {
        alpha_ = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double alpha_ = 0.0;
};
