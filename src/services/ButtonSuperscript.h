#pragma once
#include <QtGlobal>

class QAbstractButton;
class QLabel;

// The red count badge over a button's upper right corner (the unread messages of the
// message buttons). A button has at most one badge, tagged 1000. The badge lies over the
// button's parent view and follows the button, because a Qt view cannot draw past its
// own edges; a button without a parent carries it inside itself.
namespace buttonSuperscript {
constexpr int kBadgeTag = 1000;

// Replaces the button's badge by one for `count`: "0" stays hidden, 1 to 9 in size 12,
// 10 to 99 in size 10, 100 and more as "···" in size 10; negative counts show their sign.
void showSuperscript(QAbstractButton* button, qint64 count);
// The button's badge, or nullptr when it has none.
QLabel* superscript(const QAbstractButton* button);
}  // namespace buttonSuperscript
