#pragma once
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// Draws at `rect` the box that a style sheet of `declarations` (a border, its rounded
// corners, a fill: "border: 1px solid #D4D4D4; border-radius: 2px;") draws on a widget of
// that size, from a picture of it kept for each look, size and pixel ratio (the scale of the
// painter's transform, which holds it where a widget is drawn into a picture too): a row that
// a scroll draws at every frame copies its boxes instead of stroking their curves again. The
// picture is made over transparency, or over `ground` when given: the opaque colour the box
// stands on, where strokes overlap (at the corners of a translucent border, or a label's
// border, which its frame draws again) and so blend with what lies beneath each time.
// A label's frame is drawn too: its border twice, over its background's.
enum class BoxOf { View, Label };

void drawBox(QPainter& painter, const QRect& rect, const QString& declarations, BoxOf kind,
             const QColor& ground = QColor());
