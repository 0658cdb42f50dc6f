/*
 * Captures every step of the registration wizard for three roles at three window sizes. For each
 * size a fresh window is made. present() replaces the window's root with a new navigation stack
 * and presents a second stack holding the step modally. Before that, it gives the step a role id
 * and an identity record carrying a user name, and afterwards it waits for the step's requests.
 * save() runs pending events and names each capture from the step, the role and the size. Steps
 * shared by roles run in loops over role ids; the rest are shown only for their own role.
 */
#include <QTest>

#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "registration/AgeViewController.h"
#include "registration/BusinessViewController.h"
#include "registration/CompanyNameViewController.h"
#include "registration/HeadIconViewController.h"
#include "registration/InviteMethodViewController.h"
#include "registration/JobTimeViewController.h"
#include "registration/PersonNameViewController.h"
#include "registration/PositionViewController.h"
#include "registration/SexViewController.h"
#include "registration/TaskTypeViewController.h"
#include "registration/TeamIconViewController.h"
#include "registration/TeamNameViewController.h"
#include "registration/ToDoViewController.h"
#include "registration/WizardTestData.h"
#include "shell/IdentityModel.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "teams/InviteWayViewController.h"

namespace {
// Each step is captured at all three of these window sizes, smallest first.
const QSize kStepSizes[] = {{320, 480}, {375, 667}, {414, 736}};
// Indexed by the step id given to present and save: 0 is individual, 1 is team, 2 is employer.
const char* kRoles[] = {"individual", "team", "employer"};

}  // namespace

// Every step of the three branches of the wizard, presented as the wizard presents them.
class WizardStepsGalleryTest : public AppTest {
protected:
    template <class Step>
    Step* present(qint32 id) {
        // Each call starts from a new root stack, so the previous step's modal is discarded and
        // does not stack under the new one.
        auto* presenter = new RootViewController();
        window->setRootViewController(new NavigationController(presenter));
        ui::processEvents();
        auto* step = new Step();
        step->setID(id);
        // A fresh identity record per step, so a name typed into an earlier step never leaks into
        // this one.
        auto record = std::make_shared<IdentityModel>();
        record->setUserName("张三");
        step->setIdentityModel(record);
        auto* wizard = new NavigationController(step);
        wizard->setNavigationBarHidden(true);
        presenter->presentViewController(wizard, false);
        ui::processEvents();
        // Waits for requests started while the step appeared, so data answered by the backend stub
        // is drawn before the capture.
        ui::waitForRequestsToFinish();
        return step;
    }
    // Builds names of the form wizard_<step>_<role>_ followed by sizeName of the size. Events are
    // processed first, so text set after present is laid out in the capture.
    void save(const QString& name, qint32 id, const QSize& size) {
        ui::processEvents();
        EXPECT_FALSE(
            saveToGallery(window, QString("wizard_%1_%2_%3").arg(name, kRoles[id], sizeName(size)))
                .isEmpty());
    }
    Window* window = nullptr;
};

TEST_F(WizardStepsGalleryTest, EveryStepOfEveryBranch) {
    // The clock stands still, so the birth step's date, ten years before now, reads the same
    // in every run.
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    // Answers the category request before any step is shown, since the business step and others in
    // the loop may ask for it on appearing.
    backend->replyEnvelope("Frame/GetAllSku", "0", "", wizardtest::categories());
    for (const QSize& size : kStepSizes) {
        window = makeWindow(size);
        // The name and sex steps are captured for all three roles.
        for (qint32 id : {0, 1, 2}) {
            auto* name = present<PersonNameViewController>(id);
            name->nameField()->setText("张三");
            save("name", id, size);
            present<SexViewController>(id);
            save("sex", id, size);
        }
        // The birth, head icon and business steps apply only to roles 0 and 1, so the employer is
        // skipped.
        for (qint32 id : {0, 1}) {
            present<AgeViewController>(id);
            save("birth", id, size);
            present<HeadIconViewController>(id);
            save("headicon", id, size);
            auto* business = present<BusinessViewController>(id);
            // Rows 1 and 3 of section 0 are selected by calling the table delegate directly, so
            // the capture shows two chosen rows.
            for (int row : {1, 3}) {
                const IndexPath path = IndexPath::indexPathForRow(row, 0);
                business->didSelectRowAtIndexPath(business->tableView(), path);
            }
            save("business", id, size);
        }
        // The remaining steps each belong to one role: job time for 0; team name, icon and
        // invitation for 1; company, position, task type and demand for 2.
        present<JobTimeViewController>(0);
        save("jobtime", 0, size);
        auto* team = present<TeamNameViewController>(1);
        team->nameField()->setText("先锋小队");
        save("teamname", 1, size);
        present<TeamIconViewController>(1);
        save("teamicon", 1, size);
        present<InviteMethodViewController>(1);
        save("invitemethod", 1, size);
        present<InviteWayViewController>(1);
        save("invitation", 1, size);
        auto* company = present<CompanyNameViewController>(2);
        company->nameField()->setText("四方传媒");
        save("company", 2, size);
        present<PositionViewController>(2);
        save("position", 2, size);
        present<TaskTypeViewController>(2);
        save("tasktype", 2, size);
        auto* todo = present<ToDoViewController>(2);
        todo->textView()->setText("在商场门口发传单");
        save("demand", 2, size);
    }
}
