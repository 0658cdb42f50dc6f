#pragma once
#include <QStringList>

class QWidget;

// The texts a widget paints, as its paint engine is handed them: the widget is rendered on a
// device that draws nothing and keeps the characters of every run of text drawn on it (a
// text laid out in runs of one script or font is several entries).
namespace painted {
QStringList texts(QWidget* widget);
}  // namespace painted
