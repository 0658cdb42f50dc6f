#pragma once
#include <QList>
#include <memory>

class QLabel;
class TextView;
class WidgetModel;
class WidgetView;

// What a form widget asks of the form that hosts it: pickers, photos, re-layout after its
// text grew, and the keyboard. Every operation does nothing by default.
class WidgetViewDelegate {
public:
    virtual ~WidgetViewDelegate() = default;

    // The widget's text view is about to start editing.
    virtual void didBeginEditing(TextView* textView) { (void)textView; }
    // The text changed; `newHeight` is the widget's height for it.
    virtual void didChangeTextInWidgetView(WidgetView* widgetView, double newHeight,
                                           const std::shared_ptr<WidgetModel>& widgetInfo) {
        (void)widgetView, (void)newHeight, (void)widgetInfo;
    }
    // A tap on the widget outside its text view, and first on every tap that opens a
    // picker or the photos.
    virtual void didTouchOutTextField() {}
    // The date button was tapped; `isHaveDate` when the label shows a date.
    virtual void needToSetDateForLabel(QLabel* label, bool isHaveDate, qint64 type,
                                       const std::shared_ptr<WidgetModel>& widgetInfo) {
        (void)label, (void)isHaveDate, (void)type, (void)widgetInfo;
    }
    // The choice button was tapped.
    virtual void needToShowItems(const std::shared_ptr<WidgetModel>& model, QLabel* displayLabel,
                                 bool isMultiselect, const QList<qint64>& currentIndex) {
        (void)model, (void)displayLabel, (void)isMultiselect, (void)currentIndex;
    }
    // The photo slot was tapped.
    virtual void needToSelectImageFor(WidgetView* widgetView,
                                      const std::shared_ptr<WidgetModel>& widgetInfo) {
        (void)widgetView, (void)widgetInfo;
    }
    // The photo was cleared; the slot already shows the empty picture again.
    virtual void didClearImageForWidgetInfo(const std::shared_ptr<WidgetModel>& widgetInfo) {
        (void)widgetInfo;
    }
};
