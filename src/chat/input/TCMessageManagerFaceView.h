#pragma once
#include <QWidget>

#include "chat/input/TCFaceViewDelegate.h"
#include "chat/input/TCMessageManagerFaceViewDelegate.h"
#include "platform/ScrollView.h"

class PageControl;
class QPushButton;

// The emoji keyboard: two swipeable pages of faces, a page indicator and the orange
// "发送" button (the room attaches its send handler). Faces and the delete key go to the
// delegate.
class TCMessageManagerFaceView : public QWidget,
                                 public ScrollViewDelegate,
                                 public TCFaceViewDelegate {
    Q_OBJECT
public:
    explicit TCMessageManagerFaceView(const QRect& frame, QWidget* parent = nullptr);

    TCMessageManagerFaceViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TCMessageManagerFaceViewDelegate* delegate) { delegate_ = delegate; }
    QPushButton* sendButton() const { return sendButton_; }
    ScrollView* scrollView() const { return scrollView_; }
    PageControl* pageControl() const { return pageControl_; }

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void didSelecteFace(const QString& face, bool andIsSelecteDelete) override;

private:
    void setup();

    PageControl* pageControl_ = nullptr;
    ScrollView* scrollView_ = nullptr;
    TCMessageManagerFaceViewDelegate* delegate_ = nullptr;
    QPushButton* sendButton_ = nullptr;
};
