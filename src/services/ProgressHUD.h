#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// The progress overlay: a dark rounded box with a spinner and/or a text, laid over a
// host view. Toasts let touches through; the spinner overlays take them.
class ProgressHUD : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, Text };

    explicit ProgressHUD(QWidget* host);
    static ProgressHUD* showHUDAddedTo(QWidget* host, bool animated);
    // The top-most overlay of `host`, or nullptr.
    static ProgressHUD* HUDForView(QWidget* host);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    void setLabelText(const QString& text);
    QString labelText() const;
    void setLabelFont(const QFont& font);
    void setCornerRadius(double radius) {
        cornerRadius_ = radius;
        updateBox(box_);
    }
    void setMargin(double margin) {
        margin_ = margin;
        relayout();
    }
    void setYOffset(double offset) {
        yOffset_ = offset;
        relayout();
    }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    bool isShowing() const { return showing_; }
    // The box's rectangle in the host's coordinates.
    QRect boxGeometry() const { return box_; }

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, double afterDelaySeconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    // Draws again the box, and where it was before when it moved or changed its size.
    void updateBox(const QRect& before);
    void finishHiding();
    Mode mode_ = Mode::Indeterminate;
    QLabel* label_;
    QTimer* spin_;
    QTimer* hideTimer_;
    int angle_ = 0;
    double cornerRadius_ = 10.0;
    double margin_ = 20.0;
    double yOffset_ = 0.0;
    bool removeOnHide_ = false;
    bool showing_ = false;
    QRect box_;
};
