#pragma once
#include <QString>

// Texts from outside (a server's message, a file's name) shown in a toast or an alert: a
// screen shows a few hundred characters at most, and laying out megabytes of text would
// hold the window for seconds.
namespace ShownText {
// The most characters a toast shows: its lines, below the middle of the screen, still end
// above the screen's foot.
constexpr qsizetype kToastCharacters = 120;
// The most characters an alert shows.
constexpr qsizetype kAlertCharacters = 500;
// `text` itself when it has at most `maxCharacters`, else its first characters (never
// half of one) followed by "…", `maxCharacters` in all.
QString cut(const QString& text, qsizetype maxCharacters);
}  // namespace ShownText
