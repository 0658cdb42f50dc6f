#pragma once
#include <QtGlobal>

// What the role-choice overlay tells the screen that showed it.
class IdentityDelegate {
public:
    virtual ~IdentityDelegate() = default;
    // A card was tapped; `tag` is the card's tag (1001, 1002 or 1003).
    virtual void identityInfo(qint64 tag) = 0;
    // The close button was tapped.
    virtual void backToView() = 0;
};
