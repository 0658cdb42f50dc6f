#pragma once
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

class RootViewController;

// The views of the account's notice screens (password changed, verification under review or
// passed): an orange bar with a white title, centred labels and plain image buttons.
namespace NoticeViews {
// Paints `root` white and puts the titled bar across its top; returns the bar.
QWidget* page(QWidget* root, const QString& title);
// The same for a screen pushed on a stack: the screen titled and the system bar hidden too.
QWidget* pushedPage(RootViewController* screen, const QString& title);
// The 80-point "finished" mark centred under the bar.
QLabel* finishedMark(QWidget* root);
// The 64-point orange bar across the top, titled.
QWidget* naviBar(QWidget* parent, const QString& title);
// A centred label of the given font size and colour.
QLabel* label(QWidget* parent, const QString& name, int fontSize, const char* color,
              const QRect& frame);
// A borderless button showing `image`.
QPushButton* imageButton(QWidget* parent, const QString& name, const QString& image,
                         const QRect& frame, const QSize& iconSize);
}  // namespace NoticeViews
