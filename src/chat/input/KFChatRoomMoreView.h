#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// The more panel shown in place of the keyboard: camera, pictures, files and the survey in
// one row. A passive view: the room attaches its actions and hides the survey item.
class KFChatRoomMoreView : public QWidget {
    Q_OBJECT
public:
    explicit KFChatRoomMoreView(const QRect& frame, QWidget* parent = nullptr);

    QPushButton* photoBtn() const { return photoBtn_; }
    QPushButton* takePicBtn() const { return takePicBtn_; }
    QPushButton* takeFileBtn() const { return takeFileBtn_; }
    QPushButton* evaluateBtn() const { return evaluateBtn_; }
    QLabel* evaluateLabel() const { return evaluateLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createView();
    void layoutItems();

    QPushButton* photoBtn_ = nullptr;
    QPushButton* takePicBtn_ = nullptr;
    QPushButton* takeFileBtn_ = nullptr;
    QPushButton* evaluateBtn_ = nullptr;
    QLabel* evaluateLabel_ = nullptr;
    QList<QLabel*> captions_;
};
