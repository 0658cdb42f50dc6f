#pragma once

class ViewController;

// Whether `screen`, or the screen of its navigation stack that holds it, is on that stack and
// that stack is not dismissed: a screen popped off, or a presented stack dismissed, lives on
// until the event loop deletes it, and an answer it waited for may come before that, when what
// the answer would go on with no longer concerns the user.
bool isOnNavigationStack(const ViewController* screen);
