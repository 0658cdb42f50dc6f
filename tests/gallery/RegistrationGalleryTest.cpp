/*
 * Renders the registration flow at four window sizes. AccountCreationSteps uses show(), which
 * replaces the window's root with a fresh navigation stack holding the account screen at a given
 * step. It saves that screen empty, while typing a number with the keyboard notice posted, with a
 * result message and with the keyboard hidden, and finally at step 1.
 * WizardListsSuccessAndRoleChoice serves a city order list and a province-and-city tree. It then
 * presents each wizard step over a plain screen with presentStep(), taps one row with tapRow(),
 * scrolls back to the top and saves. It ends with the success step and with the role choice set as
 * the root.
 */
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "registration/ChoseRegionViewController.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "registration/RoleChooseViewController.h"
#include "registration/SelectRegionViewController.h"
#include "registration/SuccessViewController.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

namespace {
// Every saved name in both tests carries sizeName() of one of these.
const QSize kRegistrationSizes[] = {{320, 480}, {320, 568}, {375, 667}, {414, 736}};

}  // namespace

class RegistrationGalleryTest : public AppTest {
protected:
    // Each call builds a new root, so the screens of earlier shots leave the window.
    RegistViewController* show(Window* window, qint64 step, const QString& telephone) {
        auto* navigation = new NavigationController(new RootViewController());
        window->setRootViewController(navigation);
        auto* screen = new RegistViewController();
        screen->setCurrentStepIndex(step);
        screen->setTelephone(telephone);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
};

TEST_F(RegistrationGalleryTest, AccountCreationSteps) {
    backend->replyEnvelope("Frame/SendMessage", 0);
    for (const QSize& size : kRegistrationSizes) {
        Window* window = makeWindow(size);
        show(window, 0, QString());
        EXPECT_FALSE(saveToGallery(window, "registration_step0_" + sizeName(size)).isEmpty());

        // A fresh screen, so that the typed text and messages of this shot do not reach the first
        // one.
        RegistViewController* typed = show(window, 0, QString());
        // Eleven digits are typed key by key through QTest, as a user would.
        QTest::keyClicks(typed->inputView()->textField(), "12345678901");
        // The keyboard notice is posted by hand after typing; the next shot hides it again with
        // postWillHide().
        Keyboard::postWillShow();
        ui::processEvents();
        EXPECT_FALSE(
            saveToGallery(window, "registration_step0_typing_" + sizeName(size)).isEmpty());

        typed->inputView()->changeResultLable(false, "该手机号已经注册,点击登录", true);
        Keyboard::postWillHide();
        ui::processEvents();
        EXPECT_FALSE(
            saveToGallery(window, "registration_step0_registered_" + sizeName(size)).isEmpty());

        // Step 1 with a number already set; the shot waits for its requests first.
        show(window, 1, "13800138000");
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_FALSE(saveToGallery(window, "registration_step1_" + sizeName(size)).isEmpty());
    }
}

namespace {
QJsonObject galleryCity(int id, const char* name, const char* nameen, const char* bdcode, int hot) {
    return {{"id", id}, {"name", name}, {"nameen", nameen}, {"bdcode", bdcode}, {"hot", hot}};
}

// Child ids run from firstId, and each child carries the province id as the string "pid" and its
// name as "pname". For example, province 19 with three cities from 3 gets ids 3, 4 and 5. An empty
// list yields "city": [].
QJsonObject galleryProvince(int id, const char* name, const QStringList& cities, int firstId) {
    QJsonArray list;
    for (int i = 0; i < cities.size(); ++i)
        list.append(QJsonObject{{"id", firstId + i},
                                {"name", cities.at(i)},
                                {"pid", QString::number(id)},
                                {"pname", name}});
    return {{"id", id}, {"name", name}, {"city", list}};
}

// The wizard's step presented over a plain screen, as after account creation.
template <class Step>
Step* presentStep(Window* window, qint32 id) {
    // The presenter is shown first, through processEvents, so that it is on screen before anything
    // is presented over it.
    auto* presenter = new RootViewController();
    window->setRootViewController(new NavigationController(presenter));
    ui::processEvents();
    auto* step = new Step();
    step->setID(id);
    // The wizard has its own stack with the bar hidden and is presented rather than pushed.
    auto* wizard = new NavigationController(step);
    wizard->setNavigationBarHidden(true);
    presenter->presentViewController(wizard, false);
    ui::processEvents();
    return step;
}

// Scrolls the row to the middle before asking for its cell; if cellForRowAtIndexPath still gives
// null, nothing is tapped and the test goes on.
void tapRow(TableView* table, int section, int row) {
    const IndexPath path = IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, TableView::ScrollPositionMiddle, false);
    ui::processEvents();
    if (TableCell* cell = table->cellForRowAtIndexPath(path)) ui::tap(cell);
}
}  // namespace

TEST_F(RegistrationGalleryTest, WizardListsSuccessAndRoleChoice) {
    backend->replyEnvelope("Frame/GetCityOrder", 0, "",
                           QJsonArray{galleryCity(1, "北京市", "Beijing", "131", 1),
                                      galleryCity(2, "上海市", "Shanghai", "289", 1),
                                      galleryCity(3, "广州市", "Guangzhou", "257", 1),
                                      galleryCity(6, "成都市", "Chengdu", "75", 0),
                                      galleryCity(22, "重庆市", "Chongqing", "132", 0),
                                      galleryCity(5, "杭州市", "Hangzhou", "179", 0)});
    // The hot entry, id 3 with pid "19", matches the first city of province 19 below.
    backend->replyEnvelope(
        "Frame/GetCity", 0, "",
        QJsonObject{
            {"hot", QJsonArray{QJsonObject{
                        {"id", 3}, {"name", "广州市"}, {"pid", "19"}, {"pname", "广东省"}}}},
            {"province",
             QJsonArray{galleryProvince(1, "北京", {"北京市"}, 1),
                        galleryProvince(19, "广东省", {"广州市", "深圳市", "珠海市"}, 3),
                        galleryProvince(32, "台湾省", {}, 0)}}});
    for (const QSize& size : kRegistrationSizes) {
        Window* window = makeWindow(size);
        auto* work = presentStep<ChoseRegionViewController>(window, 0);
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // After the tap the list is scrolled back to offset 0, so every shot starts at the top of
        // the list.
        tapRow(work->tableView(), 1, 1);
        work->tableView()->setContentOffset(QPointF(0, 0));
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, "registration_workcity_" + sizeName(size)).isEmpty());

        // Ids 1 and 2 become "team" and "employer" in the saved names.
        for (qint32 id : {1, 2}) {
            auto* region = presentStep<SelectRegionViewController>(window, id);
            ASSERT_TRUE(ui::waitForRequestsToFinish());
            tapRow(region->tableView(), 3, 0);
            region->tableView()->setContentOffset(QPointF(0, 0));
            ui::processEvents();
            EXPECT_FALSE(
                saveToGallery(window, QString("registration_region_%1_%2")
                                          .arg(id == 1 ? "team" : "employer", sizeName(size)))
                    .isEmpty());
        }

        presentStep<SuccessViewController>(window, 2);
        EXPECT_FALSE(saveToGallery(window, "registration_success_" + sizeName(size)).isEmpty());

        // The role choice replaces the root directly instead of being presented.
        window->setRootViewController(new NavigationController(new RoleChooseViewController()));
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, "registration_rolechoice_" + sizeName(size)).isEmpty());
    }
}
