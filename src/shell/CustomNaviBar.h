#pragma once
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/LastStepButton.h"

class QLabel;

// The app's orange navigation bar: 64 points high, a centred white title, and buttons
// made by factories that also take the block a tap runs. Every factory call adds new
// buttons; each block slot holds the block of the factory that used it last.
class CustomNaviBar : public QWidget {
    Q_OBJECT
public:
    using CallBack = std::function<void()>;

    explicit CustomNaviBar(const QRect& frame, QWidget* parent = nullptr);

    QPushButton* backButton() const { return backButton_; }
    LastStepButton* lastStepButton() const { return lastStepButton_; }
    QLabel* titleLabel() const { return titleLabel_; }

    CallBack backButtonCallBack() const { return slot(Back); }
    void setBackButtonCallBack(CallBack block) { setSlot(Back, std::move(block)); }
    CallBack uploadButtonCallBack() const { return slot(Upload); }
    void setUploadButtonCallBack(CallBack block) { setSlot(Upload, std::move(block)); }
    CallBack allButtonCallBack() const { return slot(All); }
    void setAllButtonCallBack(CallBack block) { setSlot(All, std::move(block)); }
    CallBack saveButtonCallBack() const { return slot(Save); }
    void setSaveButtonCallBack(CallBack block) { setSlot(Save, std::move(block)); }
    CallBack billButtonCallBack() const { return slot(Bill); }
    void setBillButtonCallBack(CallBack block) { setSlot(Bill, std::move(block)); }
    CallBack closeButtonCallBack() const { return slot(Close); }
    void setCloseButtonCallBack(CallBack block) { setSlot(Close, std::move(block)); }
    CallBack skipButtonCallBack() const { return slot(Skip); }
    void setSkipButtonCallBack(CallBack block) { setSlot(Skip, std::move(block)); }
    CallBack addButtonCallBack() const { return slot(Add); }
    void setAddButtonCallBack(CallBack block) { setSlot(Add, std::move(block)); }
    CallBack shareButtonCallBack() const { return slot(Share); }
    void setShareButtonCallBack(CallBack block) { setSlot(Share, std::move(block)); }

    void creatBackButtonWithBlock(CallBack block);
    void creatLastStepButtonWithBlock(CallBack block);
    void creatUploadButtonWithBlock(CallBack block);
    void creatSaveButtonWithBlock(CallBack block);
    void creatBillButtonWithBlock(CallBack block);
    void creatALLButtonWithBlock(CallBack block);
    void creatAddButtonWithBlock(CallBack block);
    void creatSearchButtonWithBlock(CallBack block);
    void creatCloseButtonWithBlock(CallBack block);
    void creatShareButtonWithBlock(CallBack block);
    void creatSkipButtonWithBlock(CallBack block);

    // Each runs the block of its slot, when there is one.
    void backClick() { run(Back); }
    void uploadButtonClick() { run(Upload); }
    void allButtonClick() { run(All); }
    void saveButtonClick() { run(Save); }
    void billButtonClick() { run(Bill); }
    void closeButtonClick() { run(Close); }
    void skipButtonClick() { run(Skip); }
    void addButtonClick() { run(Add); }
    void shareButtonClick() { run(Share); }

private:
    enum Slot { Back, Upload, All, Save, Bill, Close, Skip, Add, Share, SlotCount };

    CallBack slot(Slot which) const { return callBacks_[which]; }
    void setSlot(Slot which, CallBack block) { callBacks_[which] = std::move(block); }
    void run(Slot which) const;

    // Stores the block and adds a plain button at `frame` whose tap runs the slot.
    QPushButton* addButton(QPushButton* button, Slot which, CallBack block, const QRect& frame,
                           const QString& name);
    void addTextButton(Slot which, CallBack block, const QString& title, int width,
                       const QString& name);
    void addImageButton(Slot which, CallBack block, const QString& image, const QRect& frame,
                        const QString& name);
    // The clear button that takes the taps of a left-hand button over a larger area.
    void addBackTapArea(int width, const QString& name);
    // The y of the 20-high row and of the 40-high row for the bar's current height.
    int smallRowY() const { return (height() - 20) / 2 + 10; }
    int largeRowY() const { return (height() - 20) / 2; }

    std::array<CallBack, SlotCount> callBacks_;
    QPointer<QPushButton> backButton_;
    QPointer<LastStepButton> lastStepButton_;
    QLabel* titleLabel_;
};
