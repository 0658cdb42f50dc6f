#pragma once

// Makes the screens opened by class name known: the tab roots, as the main tab bar builds its
// tabs from "Home", "Mission" and "My" + "ViewController", and the message list that the
// "我的" tab opens. Run once at start-up.
namespace ScreenRegistry {
void registerScreens();
}
