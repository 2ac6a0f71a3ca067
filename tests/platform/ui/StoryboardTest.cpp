/*
 * Exercises storyboard segues against a storyboard registered as First, whose initial controller
 * is a navigation controller wrapping a List screen. The fixture registers screens and segue
 * factories by identifier, instantiates the initial controller and shows it in a key window.
 * TearDown finishes pending transitions and then removes every registered storyboard. Each test
 * performs or triggers a segue on List. List records what it prepared, and Detail captures its
 * outlet value when it loads. From these the tests check that prepareForSegue runs before the
 * destination's viewDidLoad, and how each segue kind shows its destination.
 */
#include "platform/ui/Storyboard.h"

#include <gtest/gtest.h>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

/// A detail screen that takes its input before it loads.
class Detail : public ViewController {
  public:
    // The source's prepareForSegue sets this value; it is empty until then.
    std::string outletId;
    // This copy is taken in viewDidLoad, so a test can tell whether prepare ran before the view
    // loaded.
    std::string outletIdWhenLoaded;
    // This counts awakeFromNib calls; a Detail made by the storyboard is expected to get exactly
    // one.
    int awakenings = 0;
    void awakeFromNib() override { ++awakenings; }

  protected:
    void viewDidLoad() override { outletIdWhenLoaded = outletId; }
};

/// A list screen that fills its destinations and refuses one segue while it has nothing to show.
class List : public ViewController {
  public:
    // This id is handed to a Detail destination in prepareForSegue.
    std::string chosenId = "8801";
    bool hasHtml = false;
    std::vector<std::string> prepared;
    Responder* lastSender = nullptr;

    // Only pushtotuwendetail is refused, and only while hasHtml is false; every other identifier
    // passes, whatever the sender.
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, Responder*) override {
        return identifier != "pushtotuwendetail" || hasHtml;
    }
    // Records each prepared identifier and its sender, and fills the destination's outletId before
    // the destination loads.
    void prepareForSegue(StoryboardSegue& segue, Responder* sender) override {
        prepared.push_back(segue.identifier());
        lastSender = sender;
        EXPECT_EQ(segue.sourceViewController(), this);
        if (auto detail = std::dynamic_pointer_cast<Detail>(segue.destinationViewController())) {
            detail->outletId = chosenId;
        }
        // A destination wrapped in a navigation controller, as a ModalInNavigation segue makes it,
        // gets login on its top Detail instead.
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(segue.destinationViewController())) {
            if (auto detail = std::dynamic_pointer_cast<Detail>(nav->topViewController()))
                detail->outletId = "login";
        }
    }
};

class StoryboardTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        auto first = Storyboard::registerStoryboard("First");
        // The initial factory builds List through the same storyboard, so List belongs to First
        // and can perform First's segues.
        first->setInitialViewController([](Storyboard& file) {
            return std::make_shared<NavigationController>(
                file.instantiateViewControllerWithIdentifier("List"));
        });
        first->registerViewController("List", [](Storyboard&) { return std::make_shared<List>(); });
        first->registerViewController("SellerHome", [](Storyboard&) { return std::make_shared<Detail>(); });
        // Four segue kinds are registered, each making a new Detail per perform: two pushes, a
        // modal wrapped in a navigation controller, and a plain modal.
        first->registerSegue("pushtosellerhome", Storyboard::SegueKind::Push,
                             [](Storyboard&) { return std::make_shared<Detail>(); });
        first->registerSegue("pushtotuwendetail", Storyboard::SegueKind::Push,
                             [](Storyboard&) { return std::make_shared<Detail>(); });
        first->registerSegue("modaltologin", Storyboard::SegueKind::ModalInNavigation,
                             [](Storyboard&) { return std::make_shared<Detail>(); });
        first->registerSegue("modalpaystate", Storyboard::SegueKind::Modal,
                             [](Storyboard&) { return std::make_shared<Detail>(); });

        // ASSERT in SetUp ends the test unless the initial controller is a navigation controller
        // topped by a List.
        nav = std::dynamic_pointer_cast<NavigationController>(first->instantiateInitialViewController());
        ASSERT_TRUE(nav);
        list = std::dynamic_pointer_cast<List>(nav->topViewController());
        ASSERT_TRUE(list);
        window = Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Pending transitions are finished while the storyboards still exist; removeAll then
        // clears the shared registry so no registration carries into the next test.
        ViewController::finishPendingTransitions();
        Storyboard::removeAll();
        LoopTest::TearDown();
    }

    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<List> list;
    std::shared_ptr<Window> window;
};

TEST_F(StoryboardTest, APushSegueIsPreparedBeforeTheDestinationLoadsThenPushed) {
    auto sender = View::create();
    // The sender reaches prepareForSegue unchanged. The captured 8801 shows that prepare ran
    // before Detail's viewDidLoad, and the stack grows from 1 to 2.
    EXPECT_TRUE(list->performSegueWithIdentifier("pushtosellerhome", sender.get()));
    EXPECT_EQ(list->prepared, (std::vector<std::string>{"pushtosellerhome"}));
    EXPECT_EQ(list->lastSender, sender.get());
    auto detail = std::dynamic_pointer_cast<Detail>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->outletIdWhenLoaded, "8801");
    EXPECT_EQ(detail->awakenings, 1);
    EXPECT_EQ(detail->storyboard(), list->storyboard());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(StoryboardTest, ModalSeguesPresentTheDestinationOrANavigationControllerAroundIt) {
    EXPECT_TRUE(list->performSegueWithIdentifier("modaltologin", nullptr));
    // The loop is drained before the presented controller is inspected.
    loop().runUntilIdle();
    auto presented = std::dynamic_pointer_cast<NavigationController>(list->presentedViewController());
    ASSERT_TRUE(presented);
    auto login = std::dynamic_pointer_cast<Detail>(presented->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->outletIdWhenLoaded, "login");
    list->dismissViewControllerAnimated(false);

    // A plain Modal segue presents the Detail itself and leaves the navigation stack at 1.
    EXPECT_TRUE(list->performSegueWithIdentifier("modalpaystate", nullptr));
    EXPECT_TRUE(std::dynamic_pointer_cast<Detail>(list->presentedViewController()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(StoryboardTest, AFileStartedSegueAsksFirstButACodePerformedOneDoesNot) {
    // triggerSegueWithIdentifier asks shouldPerformSegueWithIdentifier first; when refused, it
    // neither prepares nor pushes.
    EXPECT_FALSE(list->triggerSegueWithIdentifier("pushtotuwendetail", nullptr));
    EXPECT_TRUE(list->prepared.empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    list->hasHtml = true;
    EXPECT_TRUE(list->triggerSegueWithIdentifier("pushtotuwendetail", nullptr));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(StoryboardTest, UnknownNamesAreLoggedAndMakeNothing) {
    foundation::LogCapture log;
    // Five failures each write one log line: an unknown segue, an unknown storyboard, an unknown
    // identifier, a storyboard with no initial controller, and a controller made outside any
    // storyboard.
    EXPECT_FALSE(list->performSegueWithIdentifier("pushtonowhere", nullptr));
    EXPECT_EQ(Storyboard::storyboardWithName("Fifth"), nullptr);
    EXPECT_EQ(Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier("Nope"),
              nullptr);
    EXPECT_EQ(Storyboard::registerStoryboard("Empty")->instantiateInitialViewController(), nullptr);
    // A screen made in code has no file and so no segues.
    auto loose = std::make_shared<List>();
    EXPECT_FALSE(loose->performSegueWithIdentifier("pushtosellerhome", nullptr));
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(StoryboardTest, ASegueOfOneSourceClassWinsOverTheFilesCommonOne) {
    auto file = Storyboard::storyboardWithName("First");
    // This Modal segue is registered for the source class List, so it wins over the file-wide Push
    // of the same name and the destination is presented, not pushed.
    file->registerSegue(
        "pushtosellerhome", Storyboard::SegueKind::Modal,
        [](Storyboard&) { return std::make_shared<Detail>(); }, "List");
    EXPECT_TRUE(list->performSegueWithIdentifier("pushtosellerhome", nullptr));
    EXPECT_TRUE(list->presentedViewController());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(StoryboardTest, APushWithoutANavigationStackPresents) {
    auto file = Storyboard::storyboardWithName("First");
    auto loneList = std::dynamic_pointer_cast<List>(file->instantiateViewControllerWithIdentifier("List"));
    ASSERT_TRUE(loneList);
    // List alone as the root has no navigation controller, so its push segue presents the
    // destination instead.
    window->setRootViewController(loneList);
    EXPECT_TRUE(loneList->performSegueWithIdentifier("pushtosellerhome", nullptr));
    EXPECT_TRUE(std::dynamic_pointer_cast<Detail>(loneList->presentedViewController()));
}

}  // namespace
}  // namespace platform::ui
