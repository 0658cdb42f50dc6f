#include "platform/ClearButtonWhileEditing.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {
// Turns the field's clear button on as it takes the focus and off as it gives it away; the
// line edit itself hides the button while it is empty. A pop-up opened over the field (its
// edit menu) takes the focus only for a while: the field is still the one being edited.
class ClearButtonFollowsFocus : public QObject {
public:
    explicit ClearButtonFollowsFocus(QLineEdit* field) : QObject(field) {
        field->setClearButtonEnabled(field->hasFocus());
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A field being destroyed gives its focus away from its widget part, once it is no
        // longer a line edit.
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        if (event->type() == QEvent::FocusIn)
            field->setClearButtonEnabled(true);
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            field->setClearButtonEnabled(false);
        return false;
    }
};
}  // namespace

void showClearButtonWhileEditing(QLineEdit* field) {
    new ClearButtonFollowsFocus(field);
}
