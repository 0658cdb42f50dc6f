#pragma once
#include "shell/WebEngineFactory.h"

// The web engine's pages as the app asks for them.
class EngineFactory : public WebEngineFactory {
public:
    WebEngineSurface* createBrowserSurface(QWidget* parent) override;
    WebEngineSurface* createFileSurface(const QUrl& file, QWidget* parent) override;
    void deleteAllCookies() override;
};
