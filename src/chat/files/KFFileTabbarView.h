#pragma once
#include <QWidget>
#include <functional>

class QPushButton;

// The pickers' bottom bar with the "完成" button, shown selected while something is picked.
class KFFileTabbarView : public QWidget {
    Q_OBJECT
public:
    explicit KFFileTabbarView(QWidget* parent = nullptr);

    void setSelectAction(std::function<void()> action) { selectAction_ = std::move(action); }
    QPushButton* doneButton() const { return doneButton_; }
    bool isDoneSelected() const;
    void setDoneSelected(bool selected);
    void doneAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> selectAction_;
    QPushButton* doneButton_;
};
