#pragma once
#include <QString>

class RootViewController;

// The bar of the account's screens: the system bar hidden, the custom bar titled, and a back
// button that pops the screen (as long as it is on a stack).
namespace AccountBar {
void creatWithBack(RootViewController* screen, const QString& title);
}  // namespace AccountBar
