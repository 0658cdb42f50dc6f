#pragma once
#include <QString>

// The user's role as the back end names it and as it is kept under "type": "master" (a
// worker), "compB" (a team creator), "compA" (an employer), or "NO" (none chosen yet).
// Nothing stored counts as none; another code is kept as it is and counts as a role.
class Role {
public:
    enum Kind { None, Master, CompA, CompB, Other };

    static constexpr char kMaster[] = "master";
    static constexpr char kCompA[] = "compA";
    static constexpr char kCompB[] = "compB";
    static constexpr char kNone[] = "NO";

    explicit Role(const QString& code);
    // The role kept in UserDefaults.
    static Role stored();

    Kind kind() const { return kind_; }
    QString code() const { return code_; }
    bool isNone() const { return kind_ == None; }
    bool isEmployer() const { return kind_ == CompA; }

private:
    QString code_;
    Kind kind_ = None;
};
