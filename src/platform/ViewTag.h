#pragma once

class QWidget;

// A view's tag: a number the app gives to a view so that it can find it again among its
// parent's views (buttons and labels that stand for a position in a list, badges).
namespace ViewTag {
void setTag(QWidget* view, int tag);
// The view's tag; 0 when none was given.
int tag(const QWidget* view);
// The view itself when it has the tag, else its first descendant with the tag (depth
// first, in the order the views were added), else nullptr.
QWidget* viewWithTag(QWidget* view, int tag);
}  // namespace ViewTag
