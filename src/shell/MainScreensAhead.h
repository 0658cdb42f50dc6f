#pragma once
#include <QObject>

// What the main tab bar and the market on its first tab need, readied while a screen before
// them waits for an answer (the launch screen's sign-in, the sign-in screen's start picture):
// so the turn that makes the tab bar the root does not also decode its pictures and load its
// fonts.
namespace MainScreensAhead {
// Decodes the pictures of the tab bar and the market on a worker (AppImages::prepare).
void decodePictures();
// Loads the fonts of their texts when the event loop is idle (FontsAhead), for as long as
// `owner` lives: the tab titles and tags, the task rows, the empty row, the location title and
// the bars.
void loadFonts(QObject* owner);
}  // namespace MainScreensAhead
