#pragma once
#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class Label;
class QLabel;
#include <QPushButton>

// A row of a table view. Subclasses put their views into contentView() (or onto the cell)
// and lay them out in layoutSubviews; the built-in image, text and detail labels are
// placed by the cell's style (a value row's title as wide as its text, its detail in the room
// right of it, a detail too long ending with "…"). A table keeps cells that left the screen and
// hands them out again by their reuse identifier, after prepareForReuse.
class TableCell : public QWidget {
    Q_OBJECT
public:
    enum CellStyle { StyleDefault, StyleValue1, StyleValue2, StyleSubtitle };
    enum AccessoryType { AccessoryNone, AccessoryDisclosureIndicator, AccessoryCheckmark };
    enum SelectionStyle { SelectionStyleNone, SelectionStyleDefault };

    // A new cell is 320 x 44 until the table gives it its row's frame.
    explicit TableCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = QString(),
                       QWidget* parent = nullptr);

    CellStyle style() const { return style_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    QWidget* contentView() const { return contentView_; }
    QLabel* imageView();
    QLabel* textLabel();
    // None for the default style, which shows no detail.
    QLabel* detailTextLabel();

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    QMargins separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const QMargins& inset) { separatorInset_ = inset; }
    void setBackgroundColor(const QColor& color);
    // The colour the cell is filled with: the selection's while it shows as selected, else
    // its background colour.
    QColor groundColor() const;
    // The line along the bottom edge that the table's separator style asks for; an
    // invalid colour draws none.
    void setSeparatorColor(const QColor& color);
    // The band along the right edge that the table keeps for its section index: the content
    // and the accessory stand left of it.
    int indexInset() const { return indexInset_; }
    void setIndexInset(int width);

    // Called before the table hands the cell out again.
    virtual void prepareForReuse() {}
    // Places the subviews for the cell's size; subclasses call the inherited one first.
    virtual void layoutSubviews();

    // The delete button that a swipe to the left reveals.
    bool isShowingDeleteButton() const { return deleteButton_ != nullptr; }
    QPushButton* deleteButton() const { return deleteButton_; }
    // Slides the content `dx` points to the left while the finger moves.
    void setSwipeOffset(int dx);
    void showDeleteButton(const QString& title, const std::function<void()>& onDelete);
    void hideDeleteButton();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int accessoryWidth() const;
    // Shows `label`, made on the content view, and hands it back.
    QLabel* showLabel(Label* label);

    CellStyle style_;
    QString reuseIdentifier_;
    QWidget* contentView_;
    QLabel* imageView_ = nullptr;
    QLabel* textLabel_ = nullptr;
    QLabel* detailTextLabel_ = nullptr;
    AccessoryType accessoryType_ = AccessoryNone;
    SelectionStyle selectionStyle_ = SelectionStyleDefault;
    bool selected_ = false;
    QMargins separatorInset_{15, 0, 0, 0};
    QColor backgroundColor_ = Qt::white;
    QColor separatorColor_;
    int swipeOffset_ = 0;
    int indexInset_ = 0;
    QPointer<QPushButton> deleteButton_;
};
