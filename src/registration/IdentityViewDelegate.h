#pragma once

// What the role-choice view tells its owner: one message per role card and one for the
// skip link.
class IdentityViewDelegate {
public:
    virtual ~IdentityViewDelegate() = default;
    virtual void jumpToPerson() = 0;
    virtual void jumpToTeam() = 0;
    virtual void jumpToEmployer() = 0;
    virtual void jumpToHomepage() = 0;
};
