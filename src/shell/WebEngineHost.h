#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class WebEngineSurface;

// A view that shows one page of the web engine filling it, or a plain message when the
// engine could not be loaded.
class WebEngineHost : public QWidget {
    Q_OBJECT
public:
    // The engine's own widget; null when the engine could not be loaded.
    QWidget* engineView() const { return engine_; }

protected:
    explicit WebEngineHost(QWidget* parent);
    // Shows `surface` (made with this view as its parent), or the message when it is null.
    void host(WebEngineSurface* surface);
    // The page shown; null when the engine could not be loaded.
    WebEngineSurface* surface() const { return engine_ ? surface_ : nullptr; }
    void resizeEvent(QResizeEvent* event) override;

private:
    WebEngineSurface* surface_ = nullptr;
    QPointer<QWidget> engine_;
    QLabel* message_ = nullptr;
};
