/*
 * Exercises View in isolation: how frame, center, bounds, the anchor point and transforms derive
 * from one another; subview ordering, moving and ownership; tag search; coordinate conversion and
 * hit testing through a scrolled bounds origin; layout passes and autoresizing; visibility; the
 * responder chain and endEditing; and the keyed animations of a Layer. Each test builds a small
 * tree by hand and checks the results against worked numbers.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

TEST(ViewGeometry, FrameCenterAndBoundsStayConsistent) {
    auto v = View::create(Rect(10, 20, 100, 50));
    // The center is the frame's origin plus half its size: (10+50, 20+25).
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));

    v->setCenter(Point{50, 50});
    // Moving the center to (50,50) puts the 100x50 frame's origin at (0,25).
    EXPECT_EQ(v->frame(), Rect(0, 25, 100, 50));

    // A square re-centred where the frame was: bounds then centre.
    v->setBounds(Rect(0, 0, 50, 50));
    // The bounds change keeps the center at (50,50), so a 50x50 frame starts at (25,25).
    EXPECT_EQ(v->frame(), Rect(25, 25, 50, 50));
}

TEST(ViewGeometry, MovingTheAnchorPointKeepsThePositionAndMovesTheFrame) {
    auto v = View::create(Rect(0, 0, 100, 40));
    v->layer().anchorPoint = Point{0, 0};
    EXPECT_EQ(v->center(), (Point{50, 20}));
    // The position stays at the old center (50,20); with anchor (0,0) the frame now starts there
    // instead of being centred on it.
    EXPECT_EQ(v->frame(), Rect(50, 20, 100, 40));
    // Setting the frame honours the new anchor.
    v->setFrame(Rect(0, 0, 100, 40));
    // With anchor (0,0) the position is the frame's top-left corner, so it becomes (0,0).
    EXPECT_EQ(v->center(), (Point{0, 0}));
}

TEST(ViewGeometry, TransformsChangeTheFrameToTheirBoundingBox) {
    auto v = View::create(Rect(10, 10, 20, 10));
    v->setTransform(AffineTransform::makeScale(2, 2));
    // Scaling by 2 about the center (20,15) turns the 20x10 frame into 40x20 at (0,5); the bounds
    // keep the untransformed size.
    EXPECT_EQ(v->frame(), Rect(0, 5, 40, 20));
    EXPECT_EQ(v->bounds().size, (Size{20, 10}));

    v->setTransform(AffineTransform::makeRotation(std::numbers::pi));
    // A half turn leaves the same box, but only up to floating-point rounding, hence the
    // tolerances.
    const Rect f = v->frame();
    EXPECT_NEAR(f.x(), 10, 1e-9);
    EXPECT_NEAR(f.width(), 20, 1e-9);
    EXPECT_NEAR(f.height(), 10, 1e-9);
}

TEST(ViewHierarchy, SubviewOrderOperations) {
    auto root = View::create();
    std::vector<std::shared_ptr<View>> v;
    for (int i = 0; i < 4; ++i) {
        v.push_back(View::create());
        v.back()->tag = i;
    }
    auto order = [&] {
        std::vector<long> tags;
        for (auto& s : root->subviews())
            tags.push_back(s->tag);
        return tags;
    };
    root->addSubview(v[0]);
    root->addSubview(v[1]);
    root->addSubview(v[2]);
    EXPECT_EQ(order(), (std::vector<long>{0, 1, 2}));

    // The error view goes just below the top-most subview.
    root->insertSubview(v[3], root->subviews().size() - 1);
    EXPECT_EQ(order(), (std::vector<long>{0, 1, 3, 2}));
    root->bringSubviewToFront(v[0].get());
    EXPECT_EQ(order(), (std::vector<long>{1, 3, 2, 0}));
    root->sendSubviewToBack(v[2].get());
    EXPECT_EQ(order(), (std::vector<long>{2, 1, 3, 0}));
    // v0 is taken out first and then placed right before v1: 2,0,1,3.
    root->insertSubviewBelowSubview(v[0], v[1].get());
    EXPECT_EQ(order(), (std::vector<long>{2, 0, 1, 3}));
    root->insertSubviewAboveSubview(v[2], v[3].get());
    EXPECT_EQ(order(), (std::vector<long>{0, 1, 3, 2}));
    // Adding a subview that is already there moves it to the top, without duplicating it.
    root->addSubview(v[1]);
    EXPECT_EQ(order(), (std::vector<long>{0, 3, 2, 1}));

    v[3]->removeFromSuperview();
    EXPECT_EQ(order(), (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(v[3]->superview(), nullptr);
    EXPECT_EQ(v[0]->superview(), root.get());
}

TEST(ViewHierarchy, MovingAViewTakesItFromItsOldSuperview) {
    auto a = View::create();
    auto b = View::create();
    auto child = View::create();
    a->addSubview(child);
    b->addSubview(child);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(child->superview(), b.get());
    // A view cannot become its own ancestor.
    child->addSubview(b);
    EXPECT_TRUE(child->subviews().empty());
    EXPECT_EQ(b->superview(), nullptr);
}

TEST(ViewHierarchy, PlacingSubviewsAtTheBottomOrdersThemAsInsertingThemOneByOneWould) {
    // Views a to e; "x" lives in another view, "p" is the parent itself (never its own subview).
    struct Case {
        const char* name;
        // One letter per view; the letters double as each view's accessibility identifier.
        std::string before;  // the parent's subviews, bottom up
        std::string placed;
        std::string after;
    };
    const Case cases[] = {
        {"already in place", "abcde", "abc", "abcde"},
        {"reordered, the others kept above in their order", "abcde", "dba", "dbace"},
        {"newcomers taken in, one from another view", "ab", "cxa", "cxab"},
        {"into an empty view", "", "ab", "ab"},
        {"nothing placed", "abc", "", "abc"},
        {"the view itself is left out", "ab", "bp", "ba"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = View::create();
        auto other = View::create();
        std::map<char, std::shared_ptr<View>> views;
        // x is created too, but it goes into the other view, not the parent.
        for (char name : std::string("abcdex")) {
            views[name] = View::create();
            views[name]->accessibilityIdentifier = std::string(1, name);
        }
        views['p'] = parent;
        other->addSubview(views['x']);
        for (char name : c.before)
            parent->addSubview(views[name]);
        std::vector<std::shared_ptr<View>> placed;
        for (char name : c.placed)
            placed.push_back(views[name]);

        // The one-by-one way, on a copy of the same views.
        auto reference = View::create();
        std::map<char, std::shared_ptr<View>> copies;
        for (auto& [name, view] : views)
            copies[name] = name == 'p' ? reference : View::create();
        for (char name : c.before)
            reference->addSubview(copies[name]);
        for (std::size_t i = 0; i < c.placed.size(); ++i)
            reference->insertSubview(copies[c.placed[i]], i);

        parent->placeSubviewsAtBottom(placed);
        std::string order;
        for (const auto& view : parent->subviews()) {
            order += view->accessibilityIdentifier;
            EXPECT_EQ(view->superview(), parent.get());
        }
        EXPECT_EQ(order, c.after);
        ASSERT_EQ(reference->subviews().size(), parent->subviews().size());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(reference->subviews()[i], copies[order[i]]) << i;
        // If x was placed, it must have left the other view.
        EXPECT_TRUE(other->subviews().empty() || c.placed.find('x') == std::string::npos);
    }
}

TEST(ViewHierarchy, RemovingTheOnlyReferenceFreesTheViewAfterwards) {
    auto root = View::create();
    std::weak_ptr<View> watched;
    {
        auto child = View::create();
        watched = child;
        root->addSubview(child);
    }
    // After the block only root's subview list keeps the child alive.
    ASSERT_FALSE(watched.expired());
    // lock() keeps the view alive until this statement ends, so it is freed only after
    // removeFromSuperview has returned.
    watched.lock()->removeFromSuperview();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(root->subviews().empty());
}

TEST(ViewHierarchy, ASubviewThatOutlivesItsSuperviewForgetsIt) {
    auto child = View::create();
    {
        auto root = View::create();
        root->addSubview(child);
    }
    // The superview link does not keep root alive and is cleared when root is destroyed; the next
    // responder, being that superview, goes with it.
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->nextResponder(), nullptr);
}

TEST(ViewHierarchy, ViewWithTagSearchesItselfFirstThenSubtreesInOrder) {
    auto screen = View::create();
    auto errorLabel = View::create();
    errorLabel->tag = 10000;
    auto bar = View::create();
    auto barButton = View::create();
    barButton->tag = 10000;
    auto deep = View::create();
    deep->tag = 7;
    screen->addSubview(errorLabel);
    screen->addSubview(bar);
    bar->addSubview(barButton);
    barButton->addSubview(deep);

    // The search looks at the view itself, then each subtree in subview order, so errorLabel is
    // found before barButton, which sits deeper under bar.
    EXPECT_EQ(screen->viewWithTag(10000), errorLabel.get());
    EXPECT_EQ(bar->viewWithTag(10000), barButton.get());
    EXPECT_EQ(screen->viewWithTag(7), deep.get());
    // screen's own tag is 0, and it is checked first.
    EXPECT_EQ(screen->viewWithTag(0), screen.get());
    EXPECT_EQ(bar->viewWithTag(12345), nullptr);
}

TEST(ViewCoordinates, ConvertAndHitTestFollowFramesAndScrollOffsets) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto scroller = View::create(Rect(0, 100, 320, 200));
    scroller->setBounds(Rect(0, 50, 320, 200));  // scrolled down by 50
    auto row = View::create(Rect(0, 100, 320, 44));
    root->addSubview(scroller);
    scroller->addSubview(row);

    // Going up, y becomes 10 + 100 (row's y) - 50 (scroller's bounds origin) + 100 (scroller's y)
    // = 160.
    EXPECT_EQ(row->convertPointToView(Point{10, 10}, root.get()), (Point{10, 160}));
    EXPECT_EQ(root->convertPointToView(Point{10, 160}, row.get()), (Point{10, 10}));
    EXPECT_EQ(row->convertPointFromView(Point{10, 160}, root.get()), (Point{10, 10}));

    EXPECT_EQ(root->hitTest(Point{10, 160}), row.get());
    // Root y 120 is y 70 in the scroller's scrolled bounds, above the row's 100 to 144.
    EXPECT_EQ(root->hitTest(Point{10, 120}), scroller.get());
    row->setHidden(true);
    EXPECT_EQ(root->hitTest(Point{10, 160}), scroller.get());
    scroller->userInteractionEnabled = false;
    // With interaction off, the scroller and everything under it are skipped, leaving root.
    EXPECT_EQ(root->hitTest(Point{10, 160}), root.get());
    // y 500 lies outside root's 480 height, so nothing is hit.
    EXPECT_EQ(root->hitTest(Point{10, 500}), nullptr);
}

class CountingView : public View {
  public:
    int layouts = 0;
    // Counting only, with no base call, shows how many passes reached the view.
    void layoutSubviews() override { ++layouts; }
};

TEST(ViewLayout, LayoutRunsOncePerPassThatFindsTheViewInNeed) {
    auto root = View::create(Rect(0, 0, 100, 100));
    auto child = std::make_shared<CountingView>();
    root->addSubview(child);
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 1);
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 1);
    // A change of size marks the view for layout.
    child->setFrame(Rect(0, 0, 50, 50));
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2);
    // A move alone does not.
    child->setFrame(Rect(5, 5, 50, 50));  // moved, not resized
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2);
    child->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 3);
}

TEST(ViewLayout, AutoresizingFollowsTheSuperview) {
    auto bar = View::create(Rect(0, 0, 320, 49));
    auto line = View::create(Rect(0, 0, 320, 0.5));
    line->autoresizingMask = View::FlexibleWidth;
    auto badge = View::create(Rect(300, 10, 10, 10));
    badge->autoresizingMask = View::FlexibleLeftMargin;
    auto both = View::create(Rect(10, 0, 100, 49));
    both->autoresizingMask = View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleHeight;
    auto fixed = View::create(Rect(5, 5, 10, 10));
    for (auto& v : {line, badge, both, fixed})
        bar->addSubview(v);

    bar->setFrame(Rect(0, 0, 375, 98));
    EXPECT_EQ(line->frame(), Rect(0, 0, 375, 0.5));
    EXPECT_EQ(badge->frame(), Rect(355, 10, 10, 10));
    // 55 more points shared by margins of 10 and 210, in proportion; the height takes all 49.
    EXPECT_EQ(both->frame(), Rect(12.5, 0, 100, 98));
    EXPECT_EQ(fixed->frame(), Rect(5, 5, 10, 10));

    bar->autoresizesSubviews = false;
    bar->setFrame(Rect(0, 0, 320, 49));
    // With autoresizing off, the line keeps the width it had.
    EXPECT_EQ(line->frame().width(), 375);
}

TEST(ViewVisibility, HiddenOrTransparentAncestorsHideTheView) {
    auto root = View::create();
    auto child = View::create();
    root->addSubview(child);
    EXPECT_TRUE(child->isVisible());
    root->setAlpha(0);
    // isVisible looks at ancestors, so a zero alpha on root hides the child.
    EXPECT_FALSE(child->isVisible());
    root->setAlpha(1);
    root->setHidden(true);
    EXPECT_FALSE(child->isVisible());
}

// A bare Responder acting as the controller at the end of the chain.
class Owner : public Responder {};

class Editable : public View {
  public:
    // refuse makes the field decline to resign; ended counts completed resignations.
    bool refuse = false;
    int ended = 0;
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return !refuse; }

  protected:
    void didResignFirstResponder() override { ++ended; }
};

TEST(ViewResponders, TheChainRunsThroughTheOwningController) {
    Owner controller;
    auto screen = View::create();
    auto field = View::create();
    screen->addSubview(field);
    screen->setOwningResponder(&controller);
    EXPECT_EQ(field->nextResponder(), screen.get());
    EXPECT_EQ(screen->nextResponder(), &controller);
    // Clearing the owner ends the chain at the screen.
    screen->setOwningResponder(nullptr);
    EXPECT_EQ(screen->nextResponder(), nullptr);
}

TEST(ViewResponders, EndEditingEndsOnlyFieldsInsideTheView) {
    auto screen = View::create();
    auto form = View::create();
    auto field = std::make_shared<Editable>();
    auto other = View::create();
    screen->addSubview(form);
    screen->addSubview(other);
    form->addSubview(field);

    ASSERT_TRUE(field->becomeFirstResponder());
    // other has no first responder inside, so ending its editing succeeds and leaves the field
    // editing.
    EXPECT_TRUE(other->endEditing(true));
    EXPECT_TRUE(field->isFirstResponder());

    field->refuse = true;
    // Without force, the refusal holds and endEditing reports failure.
    EXPECT_FALSE(screen->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    // Force ends editing despite the refusal, and the resign hook runs exactly once.
    EXPECT_TRUE(screen->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->ended, 1);
}

TEST(ViewResponders, AFieldLeavingTheScreenStopsEditing) {
    auto screen = View::create();
    auto field = std::make_shared<Editable>();
    screen->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    // Leaving the tree resigns the field, and the first responder reported globally is cleared.
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}

TEST(LayerAnimations, AreRecordedByKeyAndReplaced) {
    Layer layer;
    layer.addAnimation(LayerAnimation{"strokeEnd", 0, 0.5, 0.7}, "ring");
    layer.addAnimation(LayerAnimation{"strokeEnd", 0.5, 1, 0.7}, "ring");
    layer.addAnimation(LayerAnimation{"opacity", 0, 1}, "fade");
    ASSERT_NE(layer.animationForKey("ring"), nullptr);
    // The second "ring" replaced the first, so its fromValue is 0.5.
    EXPECT_EQ(layer.animationForKey("ring")->fromValue, 0.5);
    // The keys come back as fade then ring, although ring was added first.
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"fade", "ring"}));
    layer.removeAnimationForKey("ring");
    EXPECT_EQ(layer.animationForKey("ring"), nullptr);
    EXPECT_NE(layer.animationForKey("fade"), nullptr);
}

}  // namespace
}  // namespace platform::ui
