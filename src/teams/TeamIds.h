#pragma once
#include <QString>

// Checks on a team's id before a request or a screen names the team: a missing value reads
// "(null)" or "", whose integer value 0 would address no team at all.
namespace teamIds {
// A positive decimal id of at most 18 digits: "301".
bool isId(const QString& text);
}  // namespace teamIds
