#include "platform/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace {
// The same dynamic property that views given a tag by hand use.
constexpr const char* kTagProperty = "tag";
}  // namespace

namespace ViewTag {
void setTag(QWidget* view, int tag) {
    if (view) view->setProperty(kTagProperty, tag);
}

int tag(const QWidget* view) {
    return view ? view->property(kTagProperty).toInt() : 0;
}

QWidget* viewWithTag(QWidget* view, int wanted) {
    if (!view) return nullptr;
    if (tag(view) == wanted) return view;
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (QWidget* found = viewWithTag(widget, wanted)) return found;
    }
    return nullptr;
}
}  // namespace ViewTag
