#pragma once
#include <QWidget>

class QLabel;

// The chat room's title: "客服" over one line telling the state of the service.
class KFChatTileView : public QWidget {
    Q_OBJECT
public:
    explicit KFChatTileView(const QRect& frame, QWidget* parent = nullptr);
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* stateInfoLabel() const { return stateInfoLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createUI();
    void layoutLabels();

    QLabel* nameLabel_ = nullptr;
    QLabel* stateInfoLabel_ = nullptr;
};
