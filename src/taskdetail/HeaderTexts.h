#pragma once
#include <QString>

class Label;

// What both task headers compute the same way.
namespace HeaderTexts {
// The height a task name needs in the 18-point system font at `width`, at most 50.
int nameHeight(const QString& name, int width);
// The price line: `commdesc` ("--" when empty) in 18-point "#FF7403", and with a unit
// "/<unit>" after it in 12-point "#545454".
void setPrice(Label* label, const QString& commdesc, const QString& unit);
// Inside the promotion range: `inside` "0" never, else `havegrid` "0" always, else when
// the stored "IsInBussinessCycle" is "YES".
bool judgeInCircle(const QString& inside, const QString& havegrid);
}  // namespace HeaderTexts
