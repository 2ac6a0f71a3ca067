/*
 * Tests CollectionView with a flow layout. It covers item frames and content size, keeping and
 * pooling cells across reloads, selecting by tap through the delegate, laying out again on a width
 * change, and identifiers that were never registered. Grid is both data source and delegate and
 * logs cell requests and selections. The fixture builds a 320x480 view with 100x120 items, 5-point
 * item spacing, 8-point line spacing and insets of 10/5/10/5. Its cell factory counts each new
 * cell in made, so tests can tell new cells from pooled ones. TearDown clears both pointers,
 * because source belongs to the fixture.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// reuses counts prepareForReuse calls, which shows when a kept cell was prepared again.
class ReusableCell : public CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    // One entry per section gives that section's item count; {5} is a single section of five
    // items.
    std::vector<long> items{5};
    std::vector<std::string> log;
    std::optional<Size> wide;  // the size of item (0,0) when set
    bool refuse = false;

    long numberOfSectionsInCollectionView(CollectionView&) override {
        return static_cast<long>(items.size());
    }
    long numberOfItemsInSection(CollectionView&, long s) override {
        // Indexes without a bounds check, so s must be a section the view asked about.
        return items[static_cast<std::size_t>(s)];
    }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, IndexPath p) override {
        log.push_back("cell " + p.describe());
        return c.dequeueReusableCellWithReuseIdentifier("Item", p);
    }
    std::optional<Size> layoutSizeForItemAtIndexPath(CollectionView&, const CollectionViewFlowLayout&,
                                                     IndexPath p) override {
        // Returning nullopt falls back to the layout's itemSize.
        if (wide && p == IndexPath{0, 0})
            return wide;
        return std::nullopt;
    }
    // With refuse set, selection is vetoed and the tap fails.
    bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) override { return !refuse; }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath p) override {
        log.push_back("select " + p.describe());
    }
    void didDeselectItemAtIndexPath(CollectionView&, IndexPath p) override {
        log.push_back("deselect " + p.describe());
    }
};

class CollectionViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CollectionViewFlowLayout layout;
        layout.itemSize = Size{100, 120};
        layout.minimumInteritemSpacing = 5;
        layout.minimumLineSpacing = 8;
        layout.sectionInset = EdgeInsets{10, 5, 10, 5};
        grid = CollectionView::create(Rect(0, 0, 320, 480), layout);
        grid->registerClassForCellWithReuseIdentifier(
            [this](const std::string& id) {
                ++made;
                return std::make_shared<ReusableCell>(id);
            },
            "Item");
        grid->setDataSource(&source);
        grid->setDelegate(&source);
    }
    void TearDown() override {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
    }
    std::shared_ptr<CollectionView> grid;
    Grid source;
    int made = 0;
};

TEST_F(CollectionViewTest, TheFlowLayoutFillsLinesFromTheInset) {
    grid->reloadData();
    // 5 + 3 x 100 + 2 x 5 = 315 fits the 315 left of the right inset: three to a line.
    const std::vector<Rect> expected = {Rect(5, 10, 100, 120), Rect(110, 10, 100, 120),
                                        Rect(215, 10, 100, 120), Rect(5, 138, 100, 120),
                                        Rect(110, 138, 100, 120)};
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath{0, i}), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath{0, i})->frame(),
                  expected[static_cast<std::size_t>(i)]);
    }
    // Height is the top inset 10, plus a line of 120, plus line spacing 8, plus another 120, plus
    // the bottom inset 10, for 268. Width stays the view's 320.
    EXPECT_EQ(grid->contentSize(), (Size{320, 10 + 120 + 8 + 120 + 10}));

    // A wider first item pushes the third to the next line; the line is as deep as its deepest item.
    source.wide = Size{150, 150};
    grid->reloadData();
    // Item 1 starts at 5 + 150 + 5 = 160. Item 2 would start at 265 and end at 365, past 315, so
    // it wraps. The new line starts at 10 + 150 + 8 = 168, because the first line is 150 deep.
    EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath{0, 1}), Rect(160, 10, 100, 120));
    EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath{0, 2}), Rect(5, 168, 100, 120));

    // (200, 20) falls inside item 1, which spans x 160 to 260.
    EXPECT_EQ(grid->indexPathForItemAtPoint(Point{200, 20}), (IndexPath{0, 1}));
    EXPECT_FALSE(grid->indexPathForItemAtPoint(Point{2, 20}).has_value());  // in the inset
}

TEST_F(CollectionViewTest, ReloadKeepsShownCellsAndPoolsTheRest) {
    grid->reloadData();
    EXPECT_EQ(made, 5);
    auto first = grid->cellForItemAtIndexPath(IndexPath{0, 0});
    // The second reload builds nothing new. It keeps the same cell at (0,0) and prepares it for
    // reuse once.
    grid->reloadData();
    EXPECT_EQ(made, 5);
    EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath{0, 0}), first);
    EXPECT_EQ(static_cast<ReusableCell&>(*first).reuses, 1);

    source.items = {2};
    // Shrinking to two items keeps two cells visible and pools the other three.
    grid->reloadData();
    EXPECT_EQ(grid->visibleCells().size(), 2u);
    source.items = {2, 3};
    grid->reloadData();
    EXPECT_EQ(made, 5);  // the three pooled cells came back
    EXPECT_EQ(grid->numberOfItemsInSection(1), 3);
}

TEST_F(CollectionViewTest, TappingAnItemSelectsItThroughTheDelegate) {
    grid->reloadData();
    EXPECT_TRUE(grid->tapItemAtIndexPath(IndexPath{0, 1}));
    EXPECT_TRUE(grid->tapItemAtIndexPath(IndexPath{0, 3}));
    source.refuse = true;
    EXPECT_FALSE(grid->tapItemAtIndexPath(IndexPath{0, 4}));
    EXPECT_FALSE(grid->tapItemAtIndexPath(IndexPath{3, 0}));
    // Earlier log entries come from loading cells, so only the last three are selections. A
    // refused tap and the out-of-range path (3,0) log nothing.
    std::vector<std::string> taps(source.log.end() - 3, source.log.end());
    // Selection is single: selecting (0,3) first deselects (0,1).
    EXPECT_EQ(taps, (std::vector<std::string>{"select (0,1)", "deselect (0,1)", "select (0,3)"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{IndexPath{0, 3}}));
    EXPECT_TRUE(grid->cellForItemAtIndexPath(IndexPath{0, 3})->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath(IndexPath{0, 1})->isSelected());
}

TEST_F(CollectionViewTest, AWidthChangeLaysTheGridOutAgain) {
    // layoutIfNeeded loads the data by itself, without a reloadData call.
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->visibleCells().size(), 5u);
    grid->setFrame(Rect(0, 0, 215, 480));
    grid->layoutIfNeeded();
    // At width 215 the usable right edge is 210. Two items (5 + 100 + 5 + 100 = 210) fit on a
    // line, so item 2 moves to the second line at y 138.
    EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath{0, 2}), Rect(5, 138, 100, 120));
}

TEST_F(CollectionViewTest, AnUnregisteredIdentifierGivesAnEmptyCellNotACrash) {
    CollectionViewFlowLayout layout;
    // No cell class is registered, but dequeuing still yields a cell for each of the five items.
    auto bare = CollectionView::create(Rect(0, 0, 320, 480), layout);
    bare->setDataSource(&source);
    bare->reloadData();
    EXPECT_EQ(bare->visibleCells().size(), 5u);
    bare->setDataSource(nullptr);
}

}  // namespace
}  // namespace platform::ui
