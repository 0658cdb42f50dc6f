#pragma once
#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current page's dot in its own colour.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    // Kept within 0 .. numberOfPages - 1.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    QColor pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    QColor tint_ = QColor(255, 255, 255, 128);
    QColor currentTint_ = Qt::white;
};
