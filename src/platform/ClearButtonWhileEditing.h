#pragma once

class QLineEdit;

// Gives the field the phone's clear button: shown only on the field being edited (the one
// with the focus) while it holds text, so of a screen's filled fields only one shows it.
// Replaces setClearButtonEnabled(true), which shows the button on every field holding text.
void showClearButtonWhileEditing(QLineEdit* field);
