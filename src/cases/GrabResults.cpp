/*
 * Looks a grab's result code up in a fixed table by linear scan. Zero and the negative codes show
 * a toast; the positive codes show an alert.
 */
#include "cases/GrabResults.h"

namespace grabResults {
namespace {
const GrabResult kGrabResults[] = {
    {0, false, "抢单成功"},
    {-1, false, "抢单失败，请重试！"},
    {-2, false, "抢单失败，该工单已被处理！"},
    {-3, false, "抢单失败！"},
    {-4, false, "您的团队尚未设置审核人员，无法抢单！"},
    {1, true, "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧"},
    {2, true, "非常抱歉，发布任务的企业不做了。为避免您的损失无法抢单"},
    {3, true, "非常抱歉，您来晚了一些。该任务已结束，看看其他的吧"},
    {4, true, "很抱歉我们不想让您过于劳累，请去我的任务中提交一部分再来吧"},
    {5, true, "您已不在该接活团队，无法接单，请重新获取任务列表"},
};
}  // namespace

// The pointer leads into the static table and stays valid for the whole run. Codes 1 and 4 give
// the same text.
const GrabResult* find(qint64 code) {
    for (const GrabResult& row : kGrabResults)
        if (row.code == code) return &row;
    return nullptr;
}
}  // namespace grabResults
