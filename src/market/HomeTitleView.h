#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The market's floating title: the short address of the last location fix in white on a
// dark rounded background, a pin on the left and a small triangle on the right. Its frame
// follows its text and keeps its centre.
class HomeTitleView : public QWidget {
    Q_OBJECT
public:
    explicit HomeTitleView(QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);

    // The black background's alpha, 0.5 when made.
    qreal backgroundAlpha() const { return backgroundAlpha_; }
    void setBackgroundAlpha(qreal alpha);

    QWidget* titleBgView() const { return titleBgView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* leftImageView() const { return leftImageView_; }
    QLabel* rightImageView() const { return rightImageView_; }

private:
    void initCustomUI();

    QString title_;
    qreal backgroundAlpha_ = 0.5;
    QWidget* titleBgView_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* rightImageView_ = nullptr;
    QLabel* leftImageView_ = nullptr;
};
