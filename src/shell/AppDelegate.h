/*
 * Application delegate that holds the key window it creates at launch; window() turns null once
 * that window is destroyed.
 */
#pragma once
#include <QObject>
#include <QPointer>

#include "platform/Application.h"
#include "platform/Window.h"

class AppDelegate : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    bool didFinishLaunching(const QVariantMap& options) override;
    Window* window() const override { return window_; }

private:
    QPointer<Window> window_;
};
