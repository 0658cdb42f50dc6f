#pragma once
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The app's own pictures, compiled in under ":/".
namespace AppImages {
// The picture named `name` (with or without its extension: "Close", "team_AddTeam.png"),
// looked up as ":/<name>" and then as ":/<base name>.svg|.png|.jpg|.pixels" (the last a
// RawPicture). A missing picture gives a null pixmap, which shows nothing.
QPixmap imageNamed(const QString& name);
// The picture named `name` drawn at `pixels` (a screen's pixels): a drawing (SVG) drawn at
// that size, so it stays sharp; a raster scaled smoothly. A missing picture gives a null image.
QImage imageNamed(const QString& name, const QSize& pixels);
// Where the picture named `name` is stored, looked up as imageNamed does; empty when missing.
QString pathOf(const QString& name);
// Decodes the pictures named on a worker, so that the screen that shows them later finds
// them decoded: imageNamed then only makes its pixmap of the picture. For pictures a screen
// built soon will show, while the GUI thread does other work.
void prepare(const QStringList& names);
}  // namespace AppImages
