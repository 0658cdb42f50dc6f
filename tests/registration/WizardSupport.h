#pragma once
#include <QLabel>
#include <QTextDocumentFragment>
#include <cstring>

#include "platform/TabBarController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "registration/RegionCell.h"
#include "registration/RegistrationSupport.h"
#include "registration/TextStepViewController.h"
#include "shell/IdentityModel.h"

// Answers to "is the root the main tab bar?" as the app's main tab bar would.
class MainTabBarStandIn : public TabBarController {
public:
    void* qt_metacast(const char* name) override {
        if (name && std::strcmp(name, "VTTabbarController") == 0) return this;
        return TabBarController::qt_metacast(name);
    }
};

// A wizard step presented as the wizard is, over the window's root (the main tab bar, or
// the guide's navigation stack after account creation).
class WizardTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UserDefaults::standardUserDefaults().setObject("42", "userID");
        UserDefaults::standardUserDefaults().setObject("13912345678", "userAccount");
    }
    void TearDown() override {
        Application::shared().setDelegate(nullptr);
        AppTest::TearDown();
    }
    // A new active window whose delegate is the registration's, as the wizard runs in.
    void makeWizardWindow(const QSize& size = QSize(375, 667)) {
        window = makeWindow(size);
        QApplication::setActiveWindow(window);
        delegate = std::make_unique<RegistrationWindowDelegate>(window);
        Application::shared().setDelegate(delegate.get());
    }
    template <class Step>
    Step* present(qint32 id, std::shared_ptr<IdentityModel> record, bool onMainTabBar = false,
                  const QSize& size = QSize(375, 667)) {
        makeWizardWindow(size);
        presenter = new RootViewController();
        if (onMainTabBar) {
            auto* tabs = new MainTabBarStandIn();
            tabs->setViewControllers({new NavigationController(presenter)});
            window->setRootViewController(tabs);
        } else {
            window->setRootViewController(new NavigationController(presenter));
        }
        ui::processEvents();
        auto* step = new Step();
        step->setID(id);
        step->setIdentityModel(record);
        wizard = new NavigationController(step);
        wizard->setNavigationBarHidden(true);
        presenter->presentViewController(wizard, false);
        ui::processEvents();
        return step;
    }
    // Types the text into a text step as a user pastes it, and goes on.
    static void typeAndGoOn(TextStepViewController* step, const QString& text) {
        ASSERT_NE(step, nullptr);
        regtest::edit(step->nameField(), "paste:" + text);
        regtest::tapInWindow(step->nextButton());
    }
    // Taps the row where it shows, scrolling the list to it first.
    static void tapRow(TableView* table, int section, int row) {
        const IndexPath path = IndexPath::indexPathForRow(row, section);
        table->scrollToRowAtIndexPath(path, TableView::ScrollPositionMiddle, false);
        ui::processEvents();
        TableCell* cell = table->cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr) << section << "," << row;
        regtest::tapInWindow(cell);
    }
    // The ticks of every row, section by section: "1|100|11".
    template <class Screen>
    static QString ticks(Screen* screen) {
        QStringList sections;
        for (const auto& section : screen->dataSourceArray()) {
            QString marks;
            for (const auto& row : section.province) marks += row->isSelected ? "1" : "0";
            sections << marks;
        }
        return sections.join("|");
    }
    // Whether the drawn rows show the ticks of their models.
    template <class Screen>
    static bool drawnAsTicked(Screen* screen) {
        for (TableCell* cell : screen->tableView()->visibleCells()) {
            auto* region = static_cast<RegionCell*>(cell);
            const auto path = screen->tableView()->indexPathForCell(cell);
            if (!path) continue;
            const auto& row = screen->dataSourceArray().at(path->section).province.at(path->row);
            if (region->isTicked() != row->isSelected) return false;
        }
        return true;
    }
    static QString plainText(const QLabel* label) {
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    }
    bool wizardShown() const { return presenter && presenter->presentedViewController(); }

    Window* window = nullptr;
    QPointer<RootViewController> presenter;
    QPointer<NavigationController> wizard;
    std::unique_ptr<RegistrationWindowDelegate> delegate;
};
