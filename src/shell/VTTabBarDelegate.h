#pragma once
#include <QtGlobal>

class VTTabBar;

// Told by the main tab bar when a tab button is tapped.
class VTTabBarDelegate {
public:
    virtual ~VTTabBarDelegate() = default;
    // `from` is the tag of the button selected before the tap (0 when none), `to` the tag
    // of the tapped one; both are the same when the selected button is tapped again.
    virtual void tabBar(VTTabBar* tabBar, qint64 selectedFrom, qint64 to) = 0;
};
