#pragma once
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

// A four-digit picture code made up on the device and drawn hard for a machine to read:
// each digit at a random place in its own slot and in a random size, over a random pale
// background crossed by ten random thin lines. Its holder compares what the user typed
// with changeString().
class KRAuthCodeView : public QWidget {
    Q_OBJECT
public:
    explicit KRAuthCodeView(const QRect& frame, QWidget* parent = nullptr);

    // The characters a code is made of: "0" to "9".
    QStringList changeArray() const { return changeArray_; }
    // The current code, four digits.
    QString changeString() const { return changeString_; }

    // Makes a new code without redrawing.
    void change();
    // Makes a new code and redraws.
    void changeAuthCode();

    // Where each digit of the last drawing was placed (its top left corner).
    QList<QPoint> digitOrigins() const { return digitOrigins_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList changeArray_;
    QString changeString_;
    QColor backgroundColor_;
    QList<QPoint> digitOrigins_;
};
