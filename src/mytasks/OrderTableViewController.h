#pragma once
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "cases/Case.h"
#include "cases/CaseScreens.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/Multiselect.h"
#include "mytasks/PickPhotoViewControllerDelegate.h"
#include "mytasks/WidgetView.h"
#include "mytasks/WidgetViewDelegate.h"
#include "platform/ScrollView.h"
#include "platform/TextView.h"
#include "services/ProgressHUD.h"
#include "services/QWDatePicker.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

class QImage;
class QLabel;
class QPushButton;
class QWidget;
struct Notification;

// The work-order form of one case. It loads the task's widget definitions and the case's
// stored answers ("Case/getCaseJsons"), stacks one widget view per definition in a scroll
// view, keeps the answers (from a local draft when there is one), checks and submits them
// ("Case/subCase"), takes and uploads proof photos, saves drafts when the worker leaves,
// shows the promotion-range gate and, for a paid task, the amount to collect.
class OrderTableViewController : public RootViewController,
                                 public WidgetViewDelegate,
                                 public PickPhotoViewControllerDelegate,
                                 public ScrollViewDelegate,
                                 public WorkOrderScreen {
    Q_OBJECT
public:
    explicit OrderTableViewController(QObject* parent = nullptr);
    ~OrderTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The case the form works on, whole; the setters below change one field of it.
    void setCase(const Case& value) override { case_ = value; }
    // The case's instance id: the key of its load, its submission and its local draft.
    QString instanceid() const { return case_.orderID; }
    void setInstanceid(const QString& value) { case_.orderID = value; }
    QString pid() const { return case_.pid; }
    void setPid(const QString& value) { case_.pid = value; }
    // The employer's publication id.
    QString cpid() const { return case_.cpid; }
    void setCpid(const QString& value) { case_.cpid = value; }
    // The case's node code.
    QString orderNID() const { return case_.nid; }
    void setOrderNID(const QString& value) { case_.nid = value; }
    // The publishing team or company.
    QString compID() const { return case_.pcompid; }
    void setCompID(const QString& value) { case_.pcompid = value; }
    // The form's title.
    QString orderName() const { return case_.pname; }
    void setOrderName(const QString& value) { case_.pname = value; }
    // "0": the task lies outside the promotion range.
    QString isInCity() const { return case_.inside; }
    void setIsInCity(const QString& value) { case_.inside = value; }
    // "0": the task has no business-circle check.
    QString isHaveGrid() const { return case_.havegrid; }
    void setIsHaveGrid(const QString& value) { case_.havegrid = value; }
    QString auditStandard() const { return auditStandard_; }
    void setAuditStandard(const QString& value) override { auditStandard_ = value; }
    // Re-doing a case sent back for changes (a first submission when false).
    bool isDealAgain() const { return isDealAgain_; }
    void setIsDealAgain(bool value) override { isDealAgain_ = value; }
    // The form opened by "再干一单"; leaving it returns to the root of the stack.
    bool isOneMore() const { return isOneMore_; }
    void setIsOneMore(bool value) { isOneMore_ = value; }
    // Whether the worker may submit here and now.
    bool isInCycle() const { return isInCycle_; }

    // What the form shows and keeps.
    const QList<std::shared_ptr<WidgetModel>>& widgetArray() const { return widgetArray_; }
    const QJsonObject& infoDic() const { return infoDic_; }
    std::shared_ptr<WidgetModel> moneyModel() const { return moneyModel_; }
    QString targetMoney() const { return targetMoney_; }
    ScrollView* scrollView() const { return scrollView_; }
    QPushButton* bottomBtn() const { return bottomBtn_; }
    QWidget* warningView() const { return warningView_; }
    QWidget* moneyView() const { return moneyView_; }
    QLabel* moneyLabel() const { return moneyLabel_; }
    QWidget* keyboardTopView() const { return keyboardTopView_; }
    ExmplePicView* exmpleView() const { return exmpleView_; }
    QWDatePicker* datePicker() const { return datePicker_; }
    // The widget view at an index of the form.
    WidgetView* widgetViewAt(qsizetype index) const;

    // The verdict of the promotion range: may the worker submit here and now.
    bool judgeInCircle() const;

    // WidgetViewDelegate
    void didBeginEditing(TextView* textView) override;
    void didChangeTextInWidgetView(WidgetView* widgetView, double newHeight,
                                   const std::shared_ptr<WidgetModel>& widgetInfo) override;
    void didTouchOutTextField() override;
    void needToSetDateForLabel(QLabel* label, bool isHaveDate, qint64 type,
                               const std::shared_ptr<WidgetModel>& widgetInfo) override;
    void needToShowItems(const std::shared_ptr<WidgetModel>& model, QLabel* displayLabel,
                         bool isMultiselect, const QList<qint64>& currentIndex) override;
    void needToSelectImageFor(WidgetView* widgetView,
                              const std::shared_ptr<WidgetModel>& widgetInfo) override;
    void didClearImageForWidgetInfo(const std::shared_ptr<WidgetModel>& widgetInfo) override;

    // PickPhotoViewControllerDelegate: a retaken photo.
    void didChangeImageForView(WidgetView* widgetView, const WidgetModel& model,
                               const QImage& image, const QString& url, const QString& time,
                               const QString& location) override;

    // ScrollViewDelegate
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;

protected:
    // A touch on the form's own view folds the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loading and building.
    void getTableInfo();
    void getNewModelOrderDetailWithDictionary(const QJsonObject& retObj);
    void setupUI();
    void addBottomView();
    void relayoutAfter(WidgetView* widgetView, int newHeight, bool moveOffset);

    // Keyboard.
    void setKeyboardObserver();
    void keyboardWasShown(const Notification& notification);
    void keyboardWillBeHidden(const Notification& notification);
    void hideKeyBoard();
    void foldUpTheKeyboard();
    void scrollViewTapped(const QPoint& pos);

    // Answers, validation and submission.
    void setValue(const QString& text, const WidgetModel& widget);
    void setSelectResult(const QList<qint64>& indexes, const WidgetModel& widget);
    void showDatePicker(QLabel* label, bool isHaveDate, qint64 type,
                        const std::shared_ptr<WidgetModel>& widgetInfo);
    void bottomBtnClick();
    bool verifyIsNull() const;
    bool verifyInfoFormat() const;
    void uploadNewOrder();
    std::optional<QJsonObject> jsonForUpload();
    void showLocationAlert(const QString& message);
    // Presents the submission result, whose callbacks come back here.
    void submitSucceeded();
    void colseCallBack();
    // Opens the work order of the case that "再干一单" grabbed, on this form's stack.
    void onceMoreCallBack(const QString& instanceId);

    // Photos.
    void selectImageForWidgetView(WidgetView* widgetView,
                                  const std::shared_ptr<WidgetModel>& widgetModel, bool isHaveMark,
                                  bool isAllowFromPhone);
    // Uploads the (watermarked) photo; once stored, the widget shows it and keeps its key.
    void uploadPhoto(const QPointer<WidgetView>& target,
                     const std::shared_ptr<WidgetModel>& widgetModel, const QImage& image,
                     const QString& time, const QString& address);

    // Drafts and leaving.
    void readLocalBussinssData();
    bool isChangeBussinessData() const;
    void backButtonClick();
    void saveBussinessDataLocal();
    // Saves the answers as the case's draft, the signed-in user's; false when it could not.
    bool keepAnswersAsDraft();
    // The screens give way to the sign-in screen: changed answers are kept as the draft.
    void keepChangesForSignIn();
    void backViewController();
    // Drops the drafts of a submitted case; needs nothing of the form, which may be gone.
    static void deletLocalData(const QString& orderID);

    // Promotion range and payment.
    void addViewForIsInCycle();
    void bussinessCircleResult();
    void closeGate();
    void openGate();
    void addMoneyBar();
    void needToRefreshMoneyLabelWithIndex(qint64 index);

    Case case_;  // the case the form works on
    QString auditStandard_;
    bool isDealAgain_ = false;
    bool isOneMore_ = false;
    bool isInCycle_ = true;

    QList<std::shared_ptr<WidgetModel>> widgetArray_;
    std::optional<QJsonObject> bussinessDataDic_;
    QJsonObject infoDic_;
    std::optional<QJsonObject> oldBussinessDic_;
    QString localBussinessDataStr_;
    QString chargItemID_;
    QString specialKey_;
    QString sepcialTitle_;
    std::shared_ptr<WidgetModel> moneyModel_;
    QString targetMoney_ = QStringLiteral("0");

    ScrollView* scrollView_ = nullptr;
    QList<QPointer<WidgetView>> widgetViews_;
    QPushButton* bottomBtn_ = nullptr;
    QWidget* warningView_ = nullptr;
    QWidget* moneyView_ = nullptr;
    QLabel* moneyLabel_ = nullptr;
    QWidget* keyboardTopView_ = nullptr;
    QPointer<TextView> textViewEditing_;
    double currenOffsetY_ = 0;
    int topY_ = 64;
    // Laid over the window while shown: it goes when the window's root is replaced.
    QPointer<QWDatePicker> datePicker_;
    QPointer<Multiselect> multiselect_;
    QPointer<ExmplePicView> exmpleView_;
    QPointer<ProgressHUD> hud_;
    bool built_ = false;
    Sender api_;
};
