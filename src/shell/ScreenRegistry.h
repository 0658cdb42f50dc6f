#pragma once

// Makes the tab root screens known by class name, as the main tab bar builds its tabs
// from "Home", "Mission" and "My" + "ViewController". Run once at start-up.
namespace ScreenRegistry {
void registerScreens();
}
