#pragma once
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"
#include "support/Leaving.h"

// The window as the application delegate's, so that screens find it as the app's window.
class RegistrationWindowDelegate : public ApplicationDelegate {
public:
    explicit RegistrationWindowDelegate(Window* window) : window_(window) {}
    bool didFinishLaunching(const QVariantMap&) override { return true; }
    Window* window() const override { return window_; }

private:
    Window* window_;
};

namespace regtest {
// A tap where a finger would land: at the widget's centre in its window, reaching whatever
// lies there (a view that takes no touches lets the tap through to what is beneath).
inline void tapInWindow(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ui::tapOnWindowKeepingDeletions(widget);
    ui::processEvents();
}

// Whether a tap on the widget reaches it (or one of its children).
inline bool takesTaps(QWidget* widget) {
    QWidget* window = widget->window();
    QWidget* target = window->childAt(widget->mapTo(window, widget->rect().center()));
    return target == widget || (target && widget->isAncestorOf(target));
}

// Applies one edit to a focused field as a user would: "⌫" deletes, "^A" selects all,
// "paste:" pastes what follows, anything else is typed key by key.
inline void edit(QLineEdit* field, const QString& step) {
    field->setFocus(Qt::OtherFocusReason);
    if (step == "⌫") {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else if (step == "^A") {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    } else if (step.startsWith("paste:")) {
        QGuiApplication::clipboard()->setText(step.mid(6));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        for (QChar c : step) QTest::keyClicks(field, QString(c));
    }
    ui::processEvents();
}

inline QString styleColour(const QWidget* widget, const QString& property) {
    const QString sheet = widget->styleSheet();
    const int at = sheet.indexOf(property + ":");
    if (at < 0) return QString();
    return sheet.mid(at + property.size() + 1).section(';', 0, 0).trimmed().toUpper();
}
}  // namespace regtest
