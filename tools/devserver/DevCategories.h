#pragma once

// The business categories of the demo world, in two levels: the market's filters and
// tasks, the wizard's skills and the teams' shares name them.
namespace DevCategories {
struct Category {
    int id;
    int fatherId;
    const char* name;
};

inline constexpr Category kCategories[] = {
    {1, 0, "地推"},       {2, 0, "问卷"},       {3, 0, "扫码"},       {4, 0, "拍照"},
    {5, 0, "试用"},       {6, 0, "探店"},       {7, 0, "传单"},       {8, 0, "注册"},
    {101, 1, "社区地推"}, {102, 1, "商场地推"}, {201, 2, "线上问卷"}, {202, 2, "街头问卷"},
    {301, 3, "扫码关注"}, {302, 3, "扫码下载"}, {401, 4, "门店拍照"}, {402, 4, "货架拍照"},
    {501, 5, "新品试吃"}, {502, 5, "试用报告"}, {601, 6, "餐饮探店"}, {602, 6, "门店暗访"},
    {701, 7, "街头派发"}, {801, 8, "应用注册"},
};

// The category with the id, or nothing.
inline const Category* categoryOf(int id) {
    for (const Category& category : kCategories)
        if (category.id == id) return &category;
    return nullptr;
}
}  // namespace DevCategories
