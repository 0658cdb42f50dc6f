#include "services/SessionRefusals.h"

#include <utility>

#include "platform/SingleInstance.h"

SessionRefusals* SessionRefusals::shared() {
    return SingleInstance<SessionRefusals>::get([] { return new SessionRefusals(); });
}

void SessionRefusals::setKeeper(QObject* keeper, std::function<bool()> signInAgain) {
    keeper_ = keeper;
    signInAgain_ = std::move(signInAgain);
}

bool SessionRefusals::keep(std::function<void()> again, std::function<void()> asItCame) {
    if (!keeper_ || !signInAgain_()) return false;
    kept_.append({std::move(again), std::move(asItCame)});
    return true;
}

// Each list is taken whole before it runs: a request sent again may be refused again, and is
// then answered as it came.
void SessionRefusals::sessionBack() {
    for (const Kept& kept : std::exchange(kept_, {})) kept.again();
}

void SessionRefusals::sessionNotBack() {
    for (const Kept& kept : std::exchange(kept_, {})) kept.asItCame();
}

void SessionRefusals::drop() {
    kept_.clear();
}
