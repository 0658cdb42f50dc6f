#pragma once
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "market/SkuModel.h"

class AreaSortView;
class ClassSortView;
class DimView;
class OrderSortView;
class QLabel;

// The filter and sort bar of the category task list: a 45-point strip with the category,
// the promotion range and the order. A tap on an entry drops its panel down over a
// dimmed background; a choice closes it and reports the three current filter values.
class SortView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 45;
    static constexpr int kClosed = 99;

    SortView(const QStringList& defaultArray, const QList<SkuModel>& firstSkuArray,
             const QList<QList<SkuModel>>& secondSkuArray, const QRect& frame, const QString& sku,
             QWidget* parent = nullptr);

    // Receives (category code, range value, order value) after every choice; the code
    // is a null text for "全部品类".
    std::function<void(const QString&, const QString&, const QString&)> sortCallBack;
    // YES just before a panel opens while none was open, NO after the last one closed.
    std::function<void(bool)> showCallBack;

    void changTitle(const QString& title, int index);
    void didTapItem(int index);
    void bgClick();

    int currentIndex() const { return currentIndex_; }
    QString sku() const { return sku_; }
    QString isInside() const { return isInside_; }
    QString orderBy() const { return orderBy_; }
    ClassSortView* skuView() const { return skuView_; }
    AreaSortView* areaView() const { return areaView_; }
    OrderSortView* osView() const { return osView_; }
    QWidget* bgView() const;
    QWidget* entry(int index) const;
    // The panel of entry `index`.
    QWidget* panel(int index) const;
    QRect showRect(int index) const;
    QRect hidRect(int index) const;

private:
    void creatBackgroundView();
    void creatToolBar();
    void creatAreaSortView();
    void creatSkuView();
    void creatOrderSortView();
    void layoutEntry(int index);
    void colourEntry(int index, bool open);
    // Animates the dimming layer to `alpha` and every panel to its rect for `openIndex`.
    void animatePanels(double alpha, int openIndex, const std::function<void()>& done);
    // Closes the open panel; showCallBack hears NO at the end.
    void closeAnimated();

    QStringList defaultArray_;
    QList<SkuModel> firstSkuArray_;
    QList<QList<SkuModel>> secondSkuArray_;
    QString sku_;
    QString isInside_ = "";
    QString orderBy_ = "";
    int currentIndex_ = kClosed;
    QPointer<QWidget> currentShowView_;
    DimView* bgView_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QList<QWidget*> entries_;
    ClassSortView* skuView_ = nullptr;
    AreaSortView* areaView_ = nullptr;
    OrderSortView* osView_ = nullptr;
    QStringList araeArray_;
    QStringList osArray_;
    QRect skuShowRect_, skuHidRect_, areaShowRect_, areaHidRect_, osShowRect_, osHidRect_;
};
