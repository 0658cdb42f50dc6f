#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "platform/NotificationCenter.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class TableView;
class TableViewDataSource;
class TableViewDelegate;

// The frame that every step of the registration wizard shares: the orange bar titled after
// the role (close button on the first step, "上一步" on the others), the progress bar under
// it, the question, the answer row between two grey lines and the "下一步" button; sending
// an answer with "User/updateIdentityInfo" and pushing the next step once it is accepted;
// and the shape of the final save that ends a branch. A step says only what differs: its
// fraction, its question and input, the field it sends and the screen that follows.
class WizardStepViewController : public RootViewController {
    Q_OBJECT
public:
    explicit WizardStepViewController(QObject* parent = nullptr);
    ~WizardStepViewController() override;

    // The base set-up, then navigationgBar and setUI.
    void viewDidLoad() override;
    // The input named by focusOnEntry takes the focus the first time the step shows.
    void viewDidAppear(bool animated) override;
    virtual void navigationgBar();
    // Lays out the progress bar; steps add their own views after calling it.
    virtual void setUI();

    // "个人注册", "团队注册" or "我是雇主" after the role index.
    static QString titleForID(qint32 id);
    // The main screen is exactly 480 points high.
    static bool isCompact();

    // What a step says about itself.
    virtual QString stepTitle() const { return titleForID(ID()); }
    virtual double progressFraction() const = 0;
    // The first step closes the wizard; the others go one step back.
    virtual bool isFirstStep() const { return false; }
    // The screen that follows an accepted answer, or none.
    virtual ViewController* makeNextStep() { return nullptr; }

    QWidget* progressTrack() const { return progressTrack_; }
    QWidget* progressFill() const { return progressFill_; }
    QPushButton* nextButton() const { return nextButton_; }
    QLabel* questionLabel() const { return questionLabel_; }
    QJsonObject identityDict() const { return identityDict_; }
    bool isSending() const { return sending_; }

    // The bottom button with its title and action, grey and not tappable until
    // setNextButtonEnabled; full width, 50 high, at `y` (the bottom of the screen unless
    // given).
    QPushButton* creatNextButton(const QString& title, std::function<void()> action, int y = -1);
    // Orange and tappable, or grey and not tappable.
    void setNextButtonEnabled(bool enabled);
    // Whether taps reach the button; its colour stays.
    void setNextButtonInteractive(bool interactive);
    // After a request, a check or a prompt: "下一步" is usable again only while the step's
    // input holds an answer.
    void nextButtonFollowsInput();
    // The question, 300 wide and centred, its top `top` points below the screen's top.
    QLabel* creatQuestionLabel(const QString& text, int top);
    // The white answer row between two grey lines, its top line at `top`; returns the row.
    QWidget* creatAnswerRow(int top, int inset = 0);
    // List steps: the #f0f0f0 table without separators from `top` down to `bottomSpace`
    // above the screen's bottom, and the grey header `height` high that holds the question
    // across the screen, 39 points down.
    TableView* creatListTable(const QString& objectName, int top, int bottomSpace);
    static QWidget* greyView(int width, int height);
    // The region steps' city table: the list table under the progress bar with rows of
    // RegionCell ("RegionCell") and the section index over a clear background.
    TableView* creatRegionTable(TableViewDataSource* dataSource, TableViewDelegate* delegate);
    // List steps: asks the service for the list at `path` and hands the answer's payload to
    // `received` while the step lives; a refusal shows its message.
    void fetchList(const QString& path, std::function<void(const QJsonValue& payload)> received);
    static QLabel* creatListQuestion(QWidget* header, const QString& text);
    void bringProgressToFront();
    // The plain #f0f0f0 background from under the bar to the bottom of the screen; a tap
    // on it ends editing (or whatever the step makes of it).
    QWidget* creatContentBackground();

    // Text-entry steps: the "下一步" button rides on the keyboard (screens taller than 480
    // points) and a tap on the background ends editing.
    void observeKeyboard();
    // Text-entry steps: `input` takes the focus once the step is on the screen, so the
    // keyboard opens (not on a 480-point screen).
    void focusOnEntry(QWidget* input);

    // Sends one answer: "userId", "mobile", "type" and the field. The button takes no taps
    // until the answer comes; on acceptance the next step is pushed.
    void callUpdateIdentityInfo(const QString& field, const QJsonValue& value);
    // The final save of a branch: "userId", "mobile", "type" and the answers, with the busy
    // overlay. On acceptance the stored "type" becomes the record's role, `savedText` shows
    // (both also when the wizard went first) and `accepted` runs; a refusal shows its message;
    // the button takes taps again in every outcome. An accepted answer that `usable` turns
    // down (it tells the user why) stores nothing; `usable` must not capture the screen.
    void callSaveIdentityInfo(const QList<QPair<QString, QJsonValue>>& answers,
                              const QString& savedText,
                              const std::function<void(const QJsonObject& answer)>& accepted,
                              const std::function<bool(const QJsonObject& answer)>& usable = {});
    // The end of the wizard: "dismissView" when the main tab bar is the window's root,
    // else "ChangeRoot"; then the wizard goes without animation.
    void endWizard();

protected:
    // The requests of the step and of its subclass.
    Sender api_;
    // Whether the step's input holds an answer "下一步" may give now.
    virtual bool hasUsableAnswer() const { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void keyboardWillShow(const Notification& notification);
    virtual void keyboardWillHide(const Notification& notification);

private:
    // "userId" as a number, "mobile" and "type", refreshed from the stored sign-in.
    QJsonObject baseParameters();
    // The base parameters with `answers` laid over them, kept as the step's record, with the
    // button held until endSending; none while a save is already under way.
    std::optional<QJsonObject> beginSending(const QList<QPair<QString, QJsonValue>>& answers);
    void endSending();

    QPointer<QWidget> progressTrack_;
    QPointer<QWidget> progressFill_;
    QPointer<QPushButton> nextButton_;
    QPointer<QLabel> questionLabel_;
    QPointer<QWidget> entryInput_;
    QJsonObject identityDict_;
    std::function<void()> nextAction_;
    int nextButtonY_ = 0;
    bool sending_ = false;
};
