/*
 * Collects the text runs a widget paints by rendering it onto a device whose engine draws nothing
 * and appends each text item it is handed. The device reports the widget's size and resolution, so
 * text lays out as it would on screen.
 */
#include "support/PaintedTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>
#include <climits>

namespace painted {
namespace {
class TextKeeper : public QPaintEngine {
public:
    // Claims every feature, so that QPainter emulates none of them on this engine's behalf.
    TextKeeper() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QWidget& widget) : widget_(widget) {}

    // The engine is mutable because this const method must hand out a non-const pointer. It lives
    // exactly as long as the device.
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable TextKeeper engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return widget_.width();
        case PdmHeight: return widget_.height();
        case PdmDepth: return 32;
        case PdmDpiX:
        // Physical resolution is reported as the logical one, so fonts come out the same size as
        // in a normal paint.
        case PdmPhysicalDpiX: return widget_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return widget_.logicalDpiY();
        case PdmWidthMM: return widget_.widthMM();
        case PdmHeightMM: return widget_.heightMM();
        case PdmNumColors: return INT_MAX;
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget& widget_;
};
}  // namespace

QStringList texts(QWidget* widget) {
    TextDevice device(*widget);
    // render() paints the widget and its children through the engine, filling engine.texts in
    // painting order.
    widget->render(&device);
    return device.engine.texts;
}
}  // namespace painted
