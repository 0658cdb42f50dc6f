#include <QLabel>
#include <QPushButton>

#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "support/AppTest.h"
#include "taskdetail/OrderDetailViewController.h"

class OrderDetailViewControllerTest : public AppTest {};

TEST_F(OrderDetailViewControllerTest, ShowsTheNameOfTheModelItsOpenerFilledAndPopsOnBack) {
    Window* window = makeWindow();
    auto* root = new OrderDetailViewController();
    auto* navigation = new NavigationController(root);
    window->setRootViewController(navigation);

    auto* detail = new OrderDetailViewController();
    auto model = std::make_shared<OrderHeaderModel>();
    detail->setOrderModel(model);
    // The opener fills the model after handing it over.
    model->pname = "扫码推广";
    int grabbed = 0;
    detail->setGrabCallBack([&] { ++grabbed; });
    navigation->pushViewController(detail, true);
    ASSERT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(detail->orderModel(), model);
    EXPECT_EQ(detail->orderModel()->orderType, 0);
    EXPECT_EQ(detail->nameLabel()->text(), "扫码推广");
    EXPECT_TRUE(ui::isShown(detail->nameLabel()));
    EXPECT_EQ(detail->customNavBar()->titleLabel()->text(), "任务详情");
    detail->grabCallBack()();
    EXPECT_EQ(grabbed, 1);
    EXPECT_FALSE(detail->giveUpCallBack());

    const QPointer<OrderDetailViewController> watch(detail);
    ui::tap(ui::findByName<QPushButton>(detail->view(), "backTapArea"));
    ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(navigation->topViewController(), root);
}
