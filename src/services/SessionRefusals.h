#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

// The requests the back end refused for want of a session ("请先登录") while a sign-in that
// can bring one back is on its way: the keeper of the session (who signs in again) answers
// whether one is, starting it when it can. Once that sign-in is accepted each kept request
// goes again, once; when it does not get through each takes its refusal as it came; a refused
// sign-in or a sign-out drops them (their screens go with the tab bar).
class SessionRefusals {
public:
    static SessionRefusals* shared();

    // `signInAgain` answers whether a sign-in that settles the kept requests is on its way,
    // starting one when it can; asked for each refusal while `keeper` lives.
    void setKeeper(QObject* keeper, std::function<bool()> signInAgain);
    // Keeps a refused request: `again` sends it once more, `asItCame` takes the refusal.
    // Returns false, keeping nothing, when no sign-in can bring the session back.
    bool keep(std::function<void()> again, std::function<void()> asItCame);

    // The sign-in was accepted: every kept request goes again.
    void sessionBack();
    // The sign-in did not get through: every kept request takes its refusal.
    void sessionNotBack();
    // Forgets the kept requests.
    void drop();

private:
    SessionRefusals() = default;
    struct Kept {
        std::function<void()> again;
        std::function<void()> asItCame;
    };
    QPointer<QObject> keeper_;
    std::function<bool()> signInAgain_;
    QList<Kept> kept_;
};
