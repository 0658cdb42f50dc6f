#pragma once
#include <QLineEdit>

// A one-line text input whose text is centred and whose placeholder shows whenever it is
// empty, focused or not, as the phone's centred fields show it (a centred line edit of Qt
// hides its placeholder while it has the focus).
class CentredTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CentredTextField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
