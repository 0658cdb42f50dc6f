#pragma once
#include "platform/NavigationController.h"

// The navigation stack of each tab. Making the first one fixes the look of every
// navigation bar of the app.
class VTNavigationController : public NavigationController {
    Q_OBJECT
public:
    explicit VTNavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    // The shared look: orange bar, white title in size 20, white buttons in bold 15.
    static void setupTheme();
};
