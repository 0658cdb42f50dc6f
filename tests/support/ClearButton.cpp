/*
 * Finds a line edit's built-in clear button by the object name of its action. It then drives two
 * fields through taps and typing to check that the button shows only on the focused field while
 * that field holds text.
 */
#include "support/ClearButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

#include "support/Ui.h"

QToolButton* clearButtonOf(const QLineEdit* edit) {
    if (!edit) return nullptr;
    // Only direct children are searched. The button returned is the one whose default action
    // carries Qt's clear-action object name. A null edit, or no such button, gives null.
    for (QToolButton* button : edit->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        const QAction* action = button->defaultAction();
        if (action && action->objectName() == QLatin1String("_q_qlineeditclearaction"))
            return button;
    }
    return nullptr;
}

bool clearButtonShown(const QLineEdit* edit) {
    const QToolButton* button = clearButtonOf(edit);
    // A button that exists but is hidden counts as not shown.
    return button && button->isVisible();
}

void expectClearButtonOnlyWhileEditing(QLineEdit* first, const QString& firstText,
                                       QLineEdit* second, const QString& secondText) {
    // Whenever the button should change after typing or a change of focus, the check is awaited
    // with waitUntil rather than made at once. Each focus change, though, is asserted right after
    // its tap.
    ui::tapOnWindow(first);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(clearButtonShown(first)) << "empty";
    ui::type(first, firstText);
    EXPECT_TRUE(ui::waitUntil([&] { return clearButtonShown(first); }));

    ui::tapOnWindow(second);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(ui::waitUntil([&] { return !clearButtonShown(first); })) << "left with its text";
    EXPECT_FALSE(clearButtonShown(second)) << "empty";
    ui::type(second, secondText);
    EXPECT_TRUE(ui::waitUntil([&] { return clearButtonShown(second); }));
    EXPECT_FALSE(clearButtonShown(first));

    ui::tapOnWindow(first);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(ui::waitUntil([&] { return clearButtonShown(first); })) << "edited again";
    EXPECT_TRUE(ui::waitUntil([&] { return !clearButtonShown(second); }));

    ui::tapOnWindow(clearButtonOf(first));
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(second->text(), secondText);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(ui::waitUntil([&] { return !clearButtonShown(first); })) << "emptied";
}
