#pragma once
#include <QObject>

#include "services/Sender.h"

// Asks the server whether the stored position lies inside a business circle of the stored
// city ("Frame/judgeLocation") and stores the answer as "IsInBussinessCycle".
class JudgeBussinessCycleTool : public QObject {
    Q_OBJECT
public:
    static JudgeBussinessCycleTool* shareJudgeTool();
    static void resetForTesting();

    // Sends the question; the answer to the latest question stores "YES" or "NO" and
    // posts "BussinessCycle". Failures change nothing.
    void isUserLocationInBussinessCycle();

private:
    JudgeBussinessCycleTool() = default;
    quint64 latestQuestion_ = 0;
    Sender api_;
};
