#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// An item of a collection view. Subclasses put their views into contentView() and lay
// them out in layoutSubviews; the collection view reuses cells by their reuse identifier.
class CollectionCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    QWidget* contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    void setBackgroundColor(const QColor& color);

    // Called before the collection view hands the cell out again.
    virtual void prepareForReuse() {}
    // Places the subviews for the cell's size; subclasses call the inherited one first.
    virtual void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString reuseIdentifier_;
    QWidget* contentView_;
    bool selected_ = false;
    QColor backgroundColor_ = Qt::transparent;
};
