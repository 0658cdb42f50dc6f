#pragma once
#include <QString>

// Checks on the ids of a case before a request names them: a missing value reads "(null)"
// or "", whose integer value 0 would address no case at all.
namespace caseIds {
// A decimal integer text: "12", "-3", "0".
bool isNumber(const QString& text);
// A positive decimal id: "12".
bool isId(const QString& text);
}  // namespace caseIds
