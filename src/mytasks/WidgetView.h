#pragma once
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/Label.h"

class ImageView;
class QFont;
class QLabel;
class QPushButton;
class TextView;
class WidgetModel;
class WidgetViewDelegate;

// One widget of the work-order form: its title (with a red "*" when an answer is
// required), the control its type asks for (text view, choice button, date button or photo
// slot), the stored answer put back into that control, the lock of a re-done case, the
// 50-character limit of a unique value and the growth of a text view. Everything that
// needs the rest of the form is asked of the delegate.
class WidgetView : public QWidget {
    Q_OBJECT
public:
    // Tags by which the form finds the parts of a widget view.
    static constexpr int kPlaceholderTag = 1111;
    static constexpr int kTextViewTag = 2222;
    static constexpr int kDisplayLabelTag = 3333;
    static constexpr int kImageViewTag = 4444;
    static constexpr int kClearButtonTag = 5555;
    static constexpr int kUniqueLength = 50;

    explicit WidgetView(const QRect& frame, QWidget* parent = nullptr);

    // Set after the stored answer, the delegate and isEdit: setting it builds the view.
    std::shared_ptr<WidgetModel> dataModel() const { return dataModel_; }
    void setDataModel(std::shared_ptr<WidgetModel> model);
    QString bussinessString() const { return bussinessString_; }
    void setBussinessString(const QString& answer) { bussinessString_ = answer; }
    WidgetViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WidgetViewDelegate* delegate) { delegate_ = delegate; }
    bool isEdit() const { return isEdit_; }
    void setIsEdit(bool edit) { isEdit_ = edit; }

    QList<qint64> currentSelectIndexs() const { return currentSelectIndexs_; }
    QWidget* bottomLine() const { return bottomLine_; }
    QLabel* titleLabel() const { return titleLabel_; }
    TextView* textView() const { return textView_; }
    QLabel* placeholderLabel() const { return placeholderLabel_; }
    QPushButton* choiceButton() const { return choiceButton_; }
    QLabel* displayLabel() const { return displayLabel_; }
    ImageView* imageView() const { return imageView_; }
    QPushButton* clearButton() const { return clearButton_; }

    // Shows a taken photo in the photo slot and its clear button. The slot draws it cut and
    // scaled to the slot's own pixels, made on a worker (a camera's photo has 12 megapixels),
    // so it shows a moment later; the whole photo is kept for the viewer.
    void showPhoto(const QImage& photo);
    // The photo the slot shows, whole: the taken one, else the stored answer's picture.
    QImage photo() const;

    // After a confirmed choice: keeps the indexes and sizes the label, its button and the
    // bottom line for them. The form has set the label's text and the view's height.
    void changDetailLabelWith(const QList<qint64>& indexs);

    // A tap on the widget outside its controls: the form folds the keyboard.
    void selfTouch();

    // The indexes in the model's options of the ids of a stored choice answer ("11" or
    // "11,13"), in the answer's order; ids that match no option are left out.
    static QList<qint64> chosenIndexes(const WidgetModel& model, const QString& answer);

    // The title width for a screen width: 127.5 at 375, 127 at 414, else 120.
    static double titleWidthForScreenWidth(int screenWidth);
    // The bounding size of `text` in `font`, wrapped at the width of `maxSize` and cut at its
    // height.
    static QSizeF sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize);

private:
    void buildTitle(double titleWidth);
    void buildText(int x, int width);
    void buildChoice(int x, int width);
    void buildDate(int x, int width);
    void buildPhoto(int x);
    QPushButton* addButtonWithLabel(int x, int width, bool multiline);
    bool locked() const;

    bool shouldChangeText(qsizetype from, qsizetype length, const QString& text) const;
    void textViewDidChange();
    void textViewDidEndEditing();
    void seltItem();
    void dateButtonClick();
    void didTapImageView();
    void imageClearButtonClick();
    void forgetStoredPicture();

    std::shared_ptr<WidgetModel> dataModel_;
    QString bussinessString_;
    WidgetViewDelegate* delegate_ = nullptr;
    bool isEdit_ = false;
    QList<qint64> currentSelectIndexs_;

    QWidget* bottomLine_ = nullptr;
    Label* titleLabel_ = nullptr;
    TextView* textView_ = nullptr;
    QLabel* placeholderLabel_ = nullptr;
    QPushButton* choiceButton_ = nullptr;
    QLabel* displayLabel_ = nullptr;
    ImageView* imageView_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QImage photo_;
};
