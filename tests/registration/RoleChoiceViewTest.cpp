/*
 * Checks the role choice view: its layout at four window sizes, that every part of a card and the
 * skip button report to the delegate, and that a card on the choice screen presents a wizard for
 * its role. RecordingDelegate logs one word per delegate call so a test can compare the whole
 * sequence of taps at once.
 */
#include <QLabel>

#include "registration/IdentityView.h"
#include "registration/IdentityViewDelegate.h"
#include "registration/PersonNameViewController.h"
#include "registration/RoleChooseViewController.h"
#include "registration/WizardSupport.h"

namespace {
class RecordingDelegate : public IdentityViewDelegate {
public:
    QStringList calls;
    void jumpToPerson() override { calls << "person"; }
    void jumpToTeam() override { calls << "team"; }
    void jumpToEmployer() override { calls << "employer"; }
    void jumpToHomepage() override { calls << "homepage"; }
};

class RoleChoiceViewTest : public WizardTest {
protected:
    IdentityView* showView(const QSize& size) {
        window = makeWindow(size);
        auto* view = new IdentityView(window);
        view->setGeometry(window->rect());
        view->show();
        ui::processEvents();
        return view;
    }
    static QLabel* part(QWidget* card, const QString& suffix) {
        return card->findChild<QLabel*>(card->objectName() + suffix);
    }
    // Lives as long as the views in the window it is handed to.
    RecordingDelegate delegate;
};

// The two shorter windows get smaller headline type, 90-high cards, 52-wide images and different
// team text, and both taller sizes share one layout. Cards are 30 narrower than the window and 10
// apart, and the content height ends 36 below the skip button.
TEST_F(RoleChoiceViewTest, TheLayoutFollowsTheScreenHeight) {
    struct Case {
        QSize size;
        int headlineSize, cardHeight, personImageLeft, teamImageLeft, imageSide, skipGap;
        const char* teamText;
    } cases[] = {
        {{320, 480}, 22, 90, 28, 26, 52, 20, "我要创建团队并赚取佣金"},
        {{320, 568}, 24, 90, 27, 27, 52, 43, "我要创建团队并赚取佣金"},
        {{375, 667}, 26, 114, 24, 24, 66, 70, "我要注册团队并赚取佣金"},
        {{414, 736}, 26, 114, 24, 24, 66, 70, "我要注册团队并赚取佣金"},
    };
    for (const Case& c : cases) {
        IdentityView* view = showView(c.size);
        auto* headline = view->findChild<QLabel*>("headline");
        EXPECT_EQ(headline->text(), "恭喜您 注册成功");
        EXPECT_EQ(headline->font().pixelSize(), c.headlineSize);
        for (QWidget* card : {view->personView(), view->teamView(), view->employerView()}) {
            EXPECT_EQ(card->height(), c.cardHeight);
            EXPECT_EQ(card->width(), c.size.width() - 30);
            EXPECT_EQ(card->findChild<QLabel*>("Arrow") != nullptr, true);
        }
        // geometry().bottom() is the last row inside the card, hence the extra 1 when measuring
        // the gap.
        EXPECT_EQ(view->teamView()->y() - view->personView()->geometry().bottom() - 1, 10);
        // A card holds one image, and the first name found among the three is taken.
        auto imageOf = [](QWidget* card) {
            for (const char* name : {"geren", "tuandui", "guzhu"})
                if (auto* image = card->findChild<QLabel*>(name)) return image;
            return static_cast<QLabel*>(nullptr);
        };
        EXPECT_EQ(imageOf(view->personView())->x(), c.personImageLeft);
        EXPECT_EQ(imageOf(view->teamView())->x(), c.teamImageLeft);
        EXPECT_EQ(imageOf(view->employerView())->x(), c.teamImageLeft);
        EXPECT_EQ(imageOf(view->teamView())->width(), c.imageSide);
        EXPECT_EQ(part(view->teamView(), "Description")->text(), c.teamText);
        QPushButton* skip = view->skipButton();
        EXPECT_EQ(skip->size(), QSize(126, 20));
        EXPECT_EQ(skip->y() - view->employerView()->geometry().bottom() - 1, c.skipGap);
        EXPECT_TRUE(skip->font().underline());
        EXPECT_EQ(view->contentSize().height(), skip->geometry().bottom() + 1 + 36);
    }
}

TEST_F(RoleChoiceViewTest, EveryPartOfACardReportsItsTapAndNoDelegateIsNoHarm) {
    // Taps before a delegate is set must not crash and are not recorded; afterwards image, name,
    // arrow and the card itself each report the card's role, and skip reports homepage.
    IdentityView* view = showView(QSize(375, 667));
    regtest::tapInWindow(view->personView());
    regtest::tapInWindow(view->skipButton());
    view->setIdentityDelegate(&delegate);
    regtest::tapInWindow(view->personView()->findChild<QLabel*>("geren"));
    regtest::tapInWindow(part(view->teamView(), "Name"));
    regtest::tapInWindow(view->employerView()->findChild<QLabel*>("Arrow"));
    regtest::tapInWindow(view->skipButton());
    regtest::tapInWindow(view->personView());
    EXPECT_EQ(delegate.calls, (QStringList{"person", "team", "employer", "homepage", "person"}));
}

TEST_F(RoleChoiceViewTest, ACardStartsTheWizardForItsRole) {
    struct Case {
        int card;
        const char* type;
        qint32 id;
    } cases[] = {{0, "master", 0}, {1, "compB", 1}, {2, "compA", 2}};
    // Card 0, 1 and 2 give wizard ID 0, 1 and 2 with types master, compB and compA.
    for (const Case& c : cases) {
        window = makeWindow();
        auto* choice = new RoleChooseViewController();
        window->setRootViewController(new NavigationController(choice));
        ui::processEvents();
        IdentityView* view = choice->identityView();
        QWidget* cards[] = {view->personView(), view->teamView(), view->employerView()};
        regtest::tapInWindow(cards[c.card]);
        auto* wizard = qobject_cast<NavigationController*>(choice->presentedViewController());
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->isNavigationBarHidden());
        auto* first = qobject_cast<PersonNameViewController*>(wizard->topViewController());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ID(), c.id);
        // Pointer equality: the first wizard screen uses the choice screen's own identity model.
        EXPECT_EQ(first->identityModel(), choice->identityModel());
        EXPECT_EQ(first->identityModel()->type(), c.type);
    }
}
}  // namespace
