#pragma once
#include <QUrl>

#include "shell/WebEngineHost.h"

// Shows one local file on white with scripts, plugins and remote content off; the page
// loads nothing but that file. The first web view loads the web engine; when the engine
// cannot be loaded the view shows a plain message.
class LocalFileView : public WebEngineHost {
    Q_OBJECT
public:
    // An invalid `file` shows an empty page.
    explicit LocalFileView(const QUrl& file, QWidget* parent = nullptr);
};
