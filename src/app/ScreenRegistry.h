#pragma once

// Makes the screens that lower layers open by class name known: the tab roots ("Home",
// "Mission" and "My" + "ViewController"), and the sign-in, registration, role wizard and
// message list screens that the shared screens open, the task detail and the work-order form
// that the task folders open of each other, and the review detail that a work-order message
// opens. Run once at start-up.
namespace ScreenRegistry {
void registerScreens();
}
