#pragma once
#include <QImage>
#include <QString>

// Pictures made from text.
namespace textImg {
// A new 100 x 100 square of one colour picked at random from "#F6BF26", "#3BC2B5",
// "#5EC9F6", "#78C06E" and "#A1887E", with the text drawn centred in white, system font 50.
QImage imageWithText(const QString& text);
// The first whole character of a text: a surrogate pair stays together; none for none.
QString firstCharacter(const QString& text);
}  // namespace textImg
