#pragma once
#include <QWidget>

#include "chat/input/TCFaceViewDelegate.h"

class QPushButton;

// One page of the emoji keyboard: 3 rows of 7 buttons, faces 20 x page + 1 on, the last
// button the delete key (tag 101).
class TCFaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDeleteTag = 101;

    TCFaceView(const QRect& frame, int indexPath, QWidget* parent = nullptr);
    TCFaceViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TCFaceViewDelegate* delegate) { delegate_ = delegate; }
    void faceClick(QPushButton* button);

private:
    TCFaceViewDelegate* delegate_ = nullptr;
};
