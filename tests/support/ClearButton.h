#pragma once

class QLineEdit;
class QString;
class QToolButton;

// The clear button Qt puts at the end of a line edit, or null while the edit has none.
QToolButton* clearButtonOf(const QLineEdit* edit);
// Whether the edit shows its clear button for a tap.
bool clearButtonShown(const QLineEdit* edit);

// Two empty fields of one screen edited as a user does, each tapped and typed into in turn,
// then the first tapped again: only the field being edited shows its clear button, and only
// while it holds text. A tap on the first field's button at the end empties only that field,
// which stays the one being edited.
void expectClearButtonOnlyWhileEditing(QLineEdit* first, const QString& firstText,
                                       QLineEdit* second, const QString& secondText);
