#pragma once
#include <QLineEdit>

// A text field that refuses paste, select and select-all (keys, context menu and the
// middle button alike); every other action works as in a plain field.
class TextFieldNoPast : public QLineEdit {
    Q_OBJECT
public:
    explicit TextFieldNoPast(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
