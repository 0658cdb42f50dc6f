#pragma once
#include <QtGlobal>

// The result codes of grabbing a task ("Case/grabCase", and grabbing it once more after a
// submission): what each shows, a toast or an alert titled "抢单失败", and its text.
namespace grabResults {
struct GrabResult {
    qint64 code;
    bool alert;
    const char* text;
};
// The row of a code; none for codes outside the table, which show nothing.
const GrabResult* find(qint64 code);
}  // namespace grabResults
