/*
 * Puts either the engine's widget or a fallback label into this view and keeps whichever one it
 * shows sized to the whole view on every resize.
 */
#include "shell/WebEngineHost.h"

#include "platform/Label.h"
#include "services/Look.h"
#include "shell/WebEngineSurface.h"

WebEngineHost::WebEngineHost(QWidget* parent) : QWidget(parent) {}

void WebEngineHost::host(WebEngineSurface* surface) {
    surface_ = surface;
    QWidget* content = nullptr;
    if (surface) {
        // engine_ is set only here, so surface() stays null whenever the fallback label is shown
        // instead.
        engine_ = content = surface->widget();
    } else {
        message_ = new Label(QStringLiteral("网页无法打开"), this);
        message_->setObjectName("webUnavailable");
        message_->setAlignment(Qt::AlignCenter);
        message_->setStyleSheet(
            QString("color: #999999; font-size: %1px; background: white;").arg(look::kRowFontSize));
        content = message_;
    }
    content->setGeometry(rect());
    content->show();
}

void WebEngineHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (engine_) engine_->setGeometry(rect());
    if (message_) message_->setGeometry(rect());
}
