#pragma once
#include <QString>
#include <optional>

// The longest text a route keeps of each kind, in characters (UTF-16 code units), and the
// name its refusal calls it by. What the routes keep is read again by later requests (a
// user's record at every sign-in, a name in every member list of the user's teams), so no
// request may grow it at will.
struct TextBound {
    const char* name;
    qsizetype longest;
};

namespace textBounds {
// A person's names.
inline constexpr TextBound kNickName{"昵称", 30};
inline constexpr TextBound kRealName{"真实姓名", 30};
inline constexpr TextBound kIdNumber{"身份证号", 18};
inline constexpr TextBound kPosition{"职位", 30};
// The name of a team or a company, and of a shop with its line of business and address.
inline constexpr TextBound kTeamName{"名称", 30};
inline constexpr TextBound kStoreName{"店铺名称", 50};
inline constexpr TextBound kStoreIndustry{"店铺行业", 50};
inline constexpr TextBound kAddress{"地址", 200};
// A short value chosen from a list (a sex, a date, a role, a rule, a time).
inline constexpr TextBound kChoice{"选项", 20};
// Lists of ids or codes, as the lists of the wizard and the profile send them.
inline constexpr TextBound kIdList{"列表", 2000};
// An object key of the storage (a picture uploaded), and the shop's pictures by slot.
inline constexpr TextBound kPictureKey{"图片地址", 1024};
inline constexpr TextBound kStorePhotos{"店铺照片", 8 * 1024};
// Free texts as a person types them: a demand, feedback.
inline constexpr TextBound kFreeText{"内容", 64 * 1024};
// The answers of a work order's form, and the value that must be unique among cases.
inline constexpr TextBound kFormAnswers{"工单内容", 256 * 1024};
inline constexpr TextBound kUniqueValue{"唯一值", 200};
}  // namespace textBounds

// The refusal of `text` when it is longer than `bound` allows ("昵称不能超过30个字"), or
// nothing when it fits.
std::optional<QString> overBound(const QString& text, TextBound bound);
