/*
 * Drives TableView through data sources that log each callback. The tests check which rows the
 * table asks for and in what order, and which cells it keeps, pools, reuses or drops. Rows serves
 * a two-section table whose rows are 44 + row points high; Sectioned adds fixed header and footer
 * views; Pages models a list that loads more pages as sections; LongList is 1000 rows of 50 points
 * for scrolling. Both fixtures build a 320 by 480 table whose Cell prototype counts the cells it
 * makes. Both clear the data source and delegate in TearDown, before the objects they point to go
 * away.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"

namespace platform::ui {
namespace {

/// A cell that counts how often it was handed out again.
class CountingCell : public TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    // prepareForReuse increments this, so a test can see how often the table handed the cell out
    // again.
    int reuses = 0;
    // awakeFromNib increments this; a cell made from a registered prototype is expected to get
    // exactly one call.
    int awakened = 0;
    void prepareForReuse() override { ++reuses; }
    void awakeFromNib() override { ++awakened; }
};

/// Rows are texts; a row whose text starts with "code:" is built in code the way screens keep timers in
/// their cells: the cell the table shows at that row, else a new one.
class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    // The row texts per section; the counts the table reads come from here.
    std::vector<std::vector<std::string>> sections;
    // Every callback in call order, as short strings such as "cell (0,1)".
    std::vector<std::string> log;
    // Header heights by section; a section missing here falls back to the base delegate's height.
    std::map<long, double> headerHeights;
    // Counts the cells built in code for code: rows, apart from those the prototype makes.
    int made = 0;
    // Makes cellForRowAtIndexPath return null, to see how the table copes with a missing cell.
    bool nullCell = false;
    // Where willSelectRowAtIndexPath sends a tap in place of the tapped row.
    std::optional<IndexPath> redirect;
    // Makes willSelectRowAtIndexPath veto every tap; it wins over redirect.
    bool redirectToNone = false;

    long numberOfSectionsInTableView(TableView&) override {
        log.push_back("sections");
        return static_cast<long>(sections.size());
    }
    long numberOfRowsInSection(TableView&, long s) override {
        log.push_back("rows " + std::to_string(s));
        // There is no bounds check, so the table must ask only for sections below the count it was
        // given.
        return static_cast<long>(sections[static_cast<std::size_t>(s)].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        log.push_back("cell " + p.describe());
        if (nullCell)
            return nullptr;
        const std::string& text =
            sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
        std::shared_ptr<TableViewCell> cell;
        // This is a starts-with test: rfind from position 0 can match only at the start.
        if (text.rfind("code:", 0) == 0) {
            // The table's own cell at p is asked for first, so a row already on screen keeps the
            // cell it shows; only a row with none gets a new CountingCell.
            cell = t.cellForRowAtIndexPath(p);
            if (!cell) {
                cell = std::make_shared<CountingCell>(TableViewCell::Style::Default, "");
                ++made;
            }
        } else {
            // Other rows take a cell from the pool or from the Cell prototype.
            cell = t.dequeueReusableCellWithIdentifier("Cell");
        }
        cell->textLabel().setText(text);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, long s) override {
        // Only section 1 has a title.
        if (s == 1)
            return std::string("搜索历史");
        return std::nullopt;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath p) override {
        log.push_back("height " + p.describe());
        // Each row is one point taller than the last: rows 0, 1 and 2 are 44, 45 and 46 points, so
        // section 0's rows end at 135.
        return 44 + static_cast<double>(p.row);
    }
    double heightForHeaderInSection(TableView& t, long s) override {
        log.push_back("header " + std::to_string(s));
        auto it = headerHeights.find(s);
        return it == headerHeights.end() ? TableViewDelegate::heightForHeaderInSection(t, s) : it->second;
    }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath p) override {
        log.push_back("display " + p.describe());
    }
    void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath p) override {
        log.push_back("endDisplay " + p.describe());
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath p) override {
        log.push_back("willSelect " + p.describe());
        if (redirectToNone)
            return std::nullopt;
        return redirect ? *redirect : p;
    }
    void didSelectRowAtIndexPath(TableView& t, IndexPath p) override {
        log.push_back("didSelect " + p.describe());
        // Deselecting at once means a tap leaves no row selected.
        t.deselectRowAtIndexPath(p, true);
    }
    void didDeselectRowAtIndexPath(TableView&, IndexPath p) override {
        log.push_back("didDeselect " + p.describe());
    }
    // Row 0 of each section cannot be edited, so swipe to delete refuses it.
    bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.row != 0; }
    void commitEditingStyle(TableView& t, EditingStyle, IndexPath p) override {
        auto& rows = sections[static_cast<std::size_t>(p.section)];
        // The model row is erased first, so the counts the table reads afterwards already agree
        // with the deletion.
        rows.erase(rows.begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, TableView::RowAnimation::Top);
    }

    /// The entries of the log that start with `prefix`.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        }
        return out;
    }
};

class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table = TableView::create(Rect(0, 0, 320, 480));
        // Each cell the prototype makes is counted, so a test can tell reuse from creation.
        table->registerPrototype("Cell", [this](const std::string& id) {
            ++prototypesMade;
            return std::make_shared<CountingCell>(TableViewCell::Style::Default, id);
        });
        // Four rows in all; code:b is the one built in code.
        rows.sections = {{"a", "code:b", "c"}, {"d"}};
        table->setDataSource(&rows);
        table->setDelegate(&rows);
    }
    void TearDown() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // Raw pointers to the visible cells, compared across reloads to check that the same cell
    // objects stay.
    std::vector<TableViewCell*> cells() {
        std::vector<TableViewCell*> out;
        for (auto& c : table->visibleCells())
            out.push_back(c.get());
        return out;
    }
    std::shared_ptr<TableView> table;
    Rows rows;
    int prototypesMade = 0;
};

TEST_F(TableViewTest, ReloadAsksForEveryHeightThenForTheCellsOfTheRowsInView) {
    table->reloadData();
    // The section count is asked before anything else.
    EXPECT_EQ(rows.log.front(), "sections");
    // All four heights are asked for, whether or not the row gets a cell.
    EXPECT_EQ(rows.only("height"),
              (std::vector<std::string>{"height (0,0)", "height (0,1)", "height (0,2)", "height (1,0)"}));
    // Each cell is asked for, then displayed, in index path order; every height comes first.
    std::vector<std::string> cellCalls;
    for (const auto& l : rows.log) {
        if (l.rfind("cell", 0) == 0 || l.rfind("display", 0) == 0)
            cellCalls.push_back(l);
    }
    EXPECT_EQ(cellCalls,
              (std::vector<std::string>{"cell (0,0)", "display (0,0)", "cell (0,1)", "display (0,1)",
                                        "cell (0,2)", "display (0,2)", "cell (1,0)", "display (1,0)"}));
    const auto lastHeight = std::find(rows.log.begin(), rows.log.end(), "height (1,0)");
    const auto firstCell = std::find(rows.log.begin(), rows.log.end(), "cell (0,0)");
    // Every height comes before the first cell request.
    EXPECT_LT(lastHeight, firstCell);

    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1})->textLabel().text(), "code:b");
    // A section that does not exist has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{5, 0}), nullptr);
}

TEST_F(TableViewTest, ReloadKeepsTheShownCellsAndHandsThemBack) {
    table->reloadData();
    const auto first = cells();
    // Three prototype cells serve a, c and d, and one code-built cell serves code:b.
    EXPECT_EQ(prototypesMade, 3);
    EXPECT_EQ(rows.made, 1);

    rows.sections[0][0] = "a2";
    table->reloadData();
    EXPECT_EQ(cells(), first);  // the same cell at every row
    EXPECT_EQ(prototypesMade, 3);
    EXPECT_EQ(rows.made, 1);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0})->textLabel().text(), "a2");
    // Reusing row 0's cell in place called prepareForReuse once; awakeFromNib ran only when the
    // prototype made the cell.
    EXPECT_EQ(static_cast<CountingCell&>(*table->cellForRowAtIndexPath(IndexPath{0, 0})).reuses, 1);
    EXPECT_EQ(static_cast<CountingCell&>(*table->cellForRowAtIndexPath(IndexPath{0, 0})).awakened, 1);

    // A row that goes away gives its cell to the pool, and a new row takes it from there.
    rows.sections[1].clear();
    // Clearing section 1 ends the display of (1,0) and takes its cell off the table; first[3] is
    // that cell.
    table->reloadData();
    EXPECT_EQ(rows.only("endDisplay"), (std::vector<std::string>{"endDisplay (1,0)"}));
    EXPECT_EQ(first[3]->superview(), nullptr);
    rows.sections[1] = {"e"};
    table->reloadData();
    // The new row takes the pooled cell, so the prototype count stays at 3.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{1, 0}).get(), first[3]);
    EXPECT_EQ(prototypesMade, 3);
}

TEST_F(TableViewTest, RowsScrolledOutOfViewHaveNoShownCellUntilTheyComeBack) {
    table->reloadData();
    auto codeCell = table->cellForRowAtIndexPath(IndexPath{0, 1});
    rows.log.clear();
    // Only the end of display is reported, and the row then has no shown cell.
    table->scrollRowOutOfView(IndexPath{0, 1});
    EXPECT_EQ(rows.log, (std::vector<std::string>{"endDisplay (0,1)"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1}), nullptr);

    // A reload does not ask for the row that is off screen.
    rows.log.clear();
    table->reloadData();
    // The off-screen row is left out of the reload.
    EXPECT_TRUE(std::find(rows.log.begin(), rows.log.end(), "cell (0,1)") == rows.log.end());

    rows.log.clear();
    table->scrollRowIntoView(IndexPath{0, 1});
    EXPECT_EQ(rows.log, (std::vector<std::string>{"cell (0,1)", "display (0,1)"}));
    EXPECT_NE(table->cellForRowAtIndexPath(IndexPath{0, 1}),
              codeCell);  // built anew: nothing was shown there
    // With no shown cell to return, the code: row was built again, making two code-built cells in
    // all.
    EXPECT_EQ(rows.made, 2);
}

TEST_F(TableViewTest, UpdatesMoveCellsAndAskOnlyForChangedRows) {
    table->reloadData();
    auto a = table->cellForRowAtIndexPath(IndexPath{0, 0});
    auto b = table->cellForRowAtIndexPath(IndexPath{0, 1});
    auto c = table->cellForRowAtIndexPath(IndexPath{0, 2});

    rows.sections[0].insert(rows.sections[0].begin() + 1, "new");
    rows.log.clear();
    // Only the inserted row is asked for, yet all five heights are asked again, and b and c move
    // down one index.
    table->insertRowsAtIndexPaths({IndexPath{0, 1}}, TableView::RowAnimation::Top);
    EXPECT_EQ(rows.only("cell"), (std::vector<std::string>{"cell (0,1)"}));
    EXPECT_EQ(rows.only("height").size(), 5u);  // every height again
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 2}), b);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 3}), c);
    // Row 3 starts after 44 + 45 + 46 = 135 and is 44 + 3 = 47 high, and cell c is moved to that
    // rect.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 3}), Rect(0, 44 + 45 + 46, 320, 47));
    EXPECT_EQ(c->frame(), Rect(0, 44 + 45 + 46, 320, 47));

    rows.sections[0].erase(rows.sections[0].begin());
    rows.log.clear();
    // A delete asks for no cell; the end of display is reported under the old path (0,0), and b,
    // now at (0,1), keeps its cell.
    table->deleteRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::Top);
    EXPECT_TRUE(rows.only("cell").empty());
    EXPECT_EQ(rows.only("endDisplay"), (std::vector<std::string>{"endDisplay (0,0)"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1}), b);
    EXPECT_EQ(a->superview(), nullptr);

    // A reloaded row is asked again and still finds its shown cell.
    rows.log.clear();
    // code:b asks the table for its shown cell, gets b back and so builds nothing new.
    table->reloadRowsAtIndexPaths({IndexPath{0, 1}}, TableView::RowAnimation::Automatic);
    EXPECT_EQ(rows.only("cell"), (std::vector<std::string>{"cell (0,1)"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1}), b);
    EXPECT_EQ(rows.made, 1);
}

TEST_F(TableViewTest, SectionUpdatesAndBatches) {
    table->reloadData();
    auto d = table->cellForRowAtIndexPath(IndexPath{1, 0});
    rows.sections.insert(rows.sections.begin(), std::vector<std::string>{"x", "y"});
    rows.log.clear();
    // Only the inserted section's two rows are asked for, and d moves from section 1 to section 2.
    table->insertSections({0}, TableView::RowAnimation::None);
    EXPECT_EQ(rows.only("cell"), (std::vector<std::string>{"cell (0,0)", "cell (0,1)"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{2, 0}), d);

    // The model now holds [x, y] and [d, f]; the batch below deletes old section 1 and inserts f
    // at (1,1).
    rows.sections.erase(rows.sections.begin() + 1);
    rows.sections[1].push_back("f");
    rows.log.clear();
    table->beginUpdates();
    // Inside the batch the deleted section's cells leave at once, but nothing is asked for until
    // endUpdates.
    table->deleteSections({1}, TableView::RowAnimation::None);
    table->insertRowsAtIndexPaths({IndexPath{1, 1}}, TableView::RowAnimation::None);
    // Nothing is asked before the batch ends; only the deleted section's cell has left.
    EXPECT_EQ(rows.log,
              (std::vector<std::string>{"endDisplay (1,0)", "endDisplay (1,1)", "endDisplay (1,2)"}));
    table->endUpdates();
    // Only f is asked for, and d keeps its cell at its new path (1,0).
    EXPECT_EQ(rows.only("cell"), (std::vector<std::string>{"cell (1,1)"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{1, 0}), d);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);

    rows.log.clear();
    // Reloading a section asks again for each of its rows.
    table->reloadSections({0}, TableView::RowAnimation::None);
    EXPECT_EQ(rows.only("cell"), (std::vector<std::string>{"cell (0,0)", "cell (0,1)"}));
}

TEST_F(TableViewTest, AnUpdateTheDataSourceDisagreesWithDoesNotBreakTheTable) {
    table->reloadData();
    foundation::LogCapture capture;
    // Claims a new row that the data source does not have, and deletes one it still has.
    table->insertRowsAtIndexPaths({IndexPath{0, 3}}, TableView::RowAnimation::None);
    table->deleteRowsAtIndexPaths({IndexPath{1, 0}}, TableView::RowAnimation::None);
    // The table takes its counts from the data source, not from the update: 3 and 1, four cells
    // still shown, and (1,0) still has one.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->visibleCells().size(), 4u);
    EXPECT_NE(table->cellForRowAtIndexPath(IndexPath{1, 0}), nullptr);
}

TEST_F(TableViewTest, HeightsAreKeptExactlyAndTheSmallestPositiveTakesNoRoom) {
    // DBL_MIN is the smallest positive normal double.
    rows.headerHeights = {{0, DBL_MIN}};
    table->reloadData();
    EXPECT_EQ(table->heightForHeader(0), DBL_MIN);
    // The height is kept as given, yet row 0 still starts at y 0.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}), Rect(0, 0, 320, 44));
    // Section 1 has a title and no height of its own: the table's section height.
    EXPECT_EQ(table->heightForHeader(1), TableView::kAutomaticDimension);
    // Section 1's automatic header is 22 points at y 135, and the content height is 135 + 22 + 44
    // = 201.
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 44 + 45 + 46, 320, 22));
    EXPECT_EQ(table->headerTitle(1), std::optional<std::string>("搜索历史"));
    EXPECT_EQ(table->contentSize().height, 44 + 45 + 46 + 22 + 44);

    // Explicit heights of 0 and 5 are kept as given.
    rows.headerHeights = {{0, 0}, {1, 5}};
    table->reloadData();
    EXPECT_EQ(table->heightForHeader(0), 0);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 5);

    // A grouped table reads the same data, and its section 0 header is checked against its
    // sectionHeaderHeight.
    auto grouped = TableView::create(Rect(0, 0, 320, 480), TableView::Style::Grouped);
    grouped->registerPrototype("Cell", [](const std::string& id) {
        return TableViewCell::create(TableViewCell::Style::Default, id);
    });
    grouped->setDataSource(&rows);
    grouped->setDelegate(&rows);
    grouped->reloadData();
    EXPECT_EQ(grouped->rectForHeaderInSection(0).height(), grouped->sectionHeaderHeight);  // 0: the default
    grouped->setDataSource(nullptr);
    grouped->setDelegate(nullptr);
}

TEST_F(TableViewTest, HeaderAndFooterViewsFrameTheRows) {
    auto header = View::create(Rect(0, 0, 1, 100));
    // The header and footer views are created 1 point wide, and the table widens them to its own
    // 320.
    table->setTableHeaderView(header);
    auto footer = View::create(Rect(0, 0, 1, 0));
    table->setTableFooterView(footer);
    auto overlay = View::create(Rect(0, 0, 320, 480));  // a view a screen adds over its table
    table->addSubview(overlay);
    table->reloadData();
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 100));
    // Rows start below the 100-point header.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).y(), 100);
    // The footer sits at the end of the last section.
    EXPECT_EQ(footer->frame(), Rect(0, table->rectForSection(1).maxY(), 320, 0));
    // A view the screen added stays on top after a reload, and the header view is the lowest
    // subview.
    EXPECT_EQ(table->subviews().back(), overlay);
    EXPECT_EQ(table->subviews().front(), header);
}

TEST_F(TableViewTest, AReloadWithFewerRowsDoesNotLeaveTheListScrolledPastItsEnd) {
    // A long list scrolled far down, then replaced by a short one (another tab, another category).
    rows.sections = {std::vector<std::string>(30, "a")};
    // A top inset of 64 makes -64 the smallest offset.
    table->contentInset.top = 64;
    table->reloadData();
    table->setContentOffset(Point{0, 900});
    // Heights 44 through 55 add up to 12 × 44 + 66 = 594, which is less than the old offset of
    // 900.
    rows.sections = {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}};
    table->reloadData();
    // Twelve rows of 44 + r: their end is 594, so the view's 480 points show its last rows.
    EXPECT_EQ(table->contentOffset().y, 594 - 480);
    rows.sections = {{"a"}};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, -64) << "shorter than the view: from the top, under the inset";
}

/// Two sections of ten 50-point rows, each with a 40-point header view and a 10-point footer view.
class Sectioned : public TableViewDataSource, public TableViewDelegate {
  public:
    // One view per section, kept so the test can read the frames the table gives them.
    std::vector<std::shared_ptr<View>> headers{View::create(), View::create()};
    std::vector<std::shared_ptr<View>> footers{View::create(), View::create()};
    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long) override { return 10; }
    // Each row gets a fresh cell, with no pool.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
        return TableViewCell::create(TableViewCell::Style::Default, "");
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return 50; }
    double heightForHeaderInSection(TableView&, long) override { return 40; }
    double heightForFooterInSection(TableView&, long) override { return 10; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long s) override {
        return headers[static_cast<std::size_t>(s)];
    }
    std::shared_ptr<View> viewForFooterInSection(TableView&, long s) override {
        return footers[static_cast<std::size_t>(s)];
    }
};

TEST_F(TableViewTest, APlainTablesSectionViewsFloatAtTheEdgesOfWhatShows) {
    // Section 0: header 0-40, rows 40-540, footer 540-550; section 1: header 550-590, rows to 1090.
    Sectioned data;
    table->setDataSource(&data);
    table->setDelegate(&data);
    // With these insets, the visible band at offset y runs from y + 64 to y + 480 - 49.
    table->contentInset = {64, 0, 49, 0};
    table->reloadData();
    struct Case {
        double offset;
        double header0, footer0, header1, footer1;
    };
    const Case cases[] = {
        // At the top: section 0's footer waits above the bottom inset (-64 + 480 - 49 - 10); section 1's
        // never goes above its header (550 + 40).
        {-64, 0, 357, 550, 590},
        // Scrolled: section 0's header stays under the top inset (100 + 64).
        {100, 164, 521, 550, 590},
        // Its rows' end pushes it up (540 - 40); section 1's footer floats at the bottom.
        {460, 500, 540, 550, 881},
        // Section 1's header takes the top.
        {600, 500, 540, 664, 1021},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        table->setContentOffset(Point{0, c.offset});
        EXPECT_EQ(data.headers[0]->frame().y(), c.header0);
        EXPECT_EQ(data.footers[0]->frame().y(), c.footer0);
        EXPECT_EQ(data.headers[1]->frame().y(), c.header1);
        EXPECT_EQ(data.footers[1]->frame().y(), c.footer1);
        // The shown rect follows the floating frame, while rectForHeaderInSection keeps the
        // position in the content.
        EXPECT_EQ(table->shownRectForHeaderInSection(0), data.headers[0]->frame());
        EXPECT_EQ(table->rectForHeaderInSection(0).y(), 0) << "its place in the content stays";
    }
    // Over every cell, so that a tap on a floating header reaches the header.
    const auto& subviews = table->subviews();
    // The position of a view in the table's subviews, counted from the bottom.
    auto index = [&subviews](const View* v) {
        return std::find_if(subviews.begin(), subviews.end(), [v](auto& s) { return s.get() == v; }) -
               subviews.begin();
    };
    // Every cell lies below header 0 in the stacking order.
    for (auto& cell : table->visibleCells())
        EXPECT_LT(index(cell.get()), index(data.headers[0].get()));

    // A grouped table's stay in place.
    auto grouped = TableView::create(Rect(0, 0, 320, 480), TableView::Style::Grouped);
    grouped->setDataSource(&data);
    grouped->setDelegate(&data);
    grouped->reloadData();
    grouped->setContentOffset(Point{0, 600});
    // At offset 600 the grouped table keeps header 1 at 550 and footer 1 at 590 + 500 = 1090.
    EXPECT_EQ(data.headers[1]->frame().y(), 550);
    EXPECT_EQ(data.footers[1]->frame().y(), 1090);
    grouped->setDataSource(nullptr);
    grouped->setDelegate(nullptr);
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

/// Pages of rows, a section each, as a list that loads more shows them; with header and footer views per
/// section when asked for.
class Pages : public TableViewDataSource, public TableViewDelegate {
  public:
    // Each section is one page of three rows.
    std::vector<std::vector<std::string>> sections;
    // When true, each section gets a header view and a footer view.
    bool sectionViews = false;
    // The index paths cellForRowAtIndexPath was asked for, written as "(s,r)".
    std::vector<std::string> asked;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(sections.size()); }
    long numberOfRowsInSection(TableView&, long s) override {
        return static_cast<long>(sections[static_cast<std::size_t>(s)].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        asked.push_back(p.describe());
        auto cell = t.dequeueReusableCellWithIdentifier("Cell");
        cell->textLabel().setText(
            sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath p) override {
        // A page's rows are 30, 31 and 32 points high.
        return 30 + static_cast<double>(p.row);
    }
    double heightForHeaderInSection(TableView&, long) override { return 20; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long s) override {
        return sectionView("header", s);
    }
    std::shared_ptr<View> viewForFooterInSection(TableView&, long s) override {
        return sectionView("footer", s);
    }

    // Adds one page of three rows, named order N.0 to order N.2.
    void addPage(long number) {
        sections.push_back({});
        for (int row = 0; row < 3; ++row)
            sections.back().push_back("order " + std::to_string(number) + "." + std::to_string(row));
    }

  private:
    std::shared_ptr<View> sectionView(const std::string& kind, long s) {
        // Without section views, the table gets null for every header and footer.
        if (!sectionViews)
            return nullptr;
        // One view per kind and section is kept in views_, so asking twice returns the same view;
        // its identifier names it in placedSubviews.
        auto& view = views_[kind + " " + std::to_string(s)];
        if (!view) {
            view = View::create();
            view->accessibilityIdentifier = kind + " " + std::to_string(s);
        }
        return view;
    }
    std::map<std::string, std::shared_ptr<View>> views_;
};

/// The table's subviews from the bottom up, each named (a cell by its text) with its frame.
std::vector<std::string> placedSubviews(const TableView& table) {
    // Order, names and frames are recorded together, so equal lists mean the two tables stacked
    // and placed the same subviews.
    std::vector<std::string> out;
    for (const auto& view : table.subviews()) {
        std::string name =
            view->accessibilityIdentifier.empty() ? view->className() : view->accessibilityIdentifier;
        // A cell is named by its text instead, so a cell at the wrong row shows up.
        if (auto* cell = dynamic_cast<TableViewCell*>(view.get()))
            name = "cell " + cell->textLabel().text();
        const Rect f = view->frame();
        out.push_back(name + " at " + std::to_string(f.y()) + " h " + std::to_string(f.height()));
    }
    return out;
}

TEST_F(TableViewTest, PagesAddedBelowAreTheOnlyRowsAskedForAndLieAsAReloadWouldLayThem) {
    struct Case {
        const char* name;
        TableView::Style style;
        bool sectionViews;
        bool footer;
        /// A view the screen puts under the rows after the first page: the table then places every row again.
        bool viewUnderTheRows;
    };
    const Case cases[] = {
        {"grouped", TableView::Style::Grouped, false, false, false},
        {"grouped, with the table's footer", TableView::Style::Grouped, false, true, false},
        {"grouped, with section views", TableView::Style::Grouped, true, true, false},
        {"plain, with floating section views", TableView::Style::Plain, true, true, false},
        {"plain, a view put under the rows", TableView::Style::Plain, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list that pages, and one that shows the same pages in one reload.
        Pages paged;
        Pages whole;
        paged.sectionViews = whole.sectionViews = c.sectionViews;
        // Both tables are built alike for the case.
        auto make = [&c](Pages& data) {
            auto t = TableView::create(Rect(0, 0, 320, 480), c.style);
            t->registerPrototype("Cell", [](const std::string& id) {
                return TableViewCell::create(TableViewCell::Style::Default, id);
            });
            if (c.footer) {
                auto footer = View::create(Rect(0, 0, 320, 44));
                footer->accessibilityIdentifier = "the table's footer";
                t->setTableFooterView(footer);
            }
            t->setDataSource(&data);
            t->setDelegate(&data);
            return t;
        };
        auto pagedTable = make(paged);
        auto wholeTable = make(whole);
        // The first two pages come in one reload on the paged table.
        for (long page = 0; page < 2; ++page) {
            paged.addPage(page);
            whole.addPage(page);
        }
        pagedTable->reloadData();
        auto under = View::create();
        under->accessibilityIdentifier = "under the rows";
        // The view goes to index 0 on both tables; the whole table's copy is named through
        // subviews().front(), where it was just inserted.
        if (c.viewUnderTheRows) {
            pagedTable->insertSubview(under, 0);
            wholeTable->insertSubview(View::create(), 0);
            wholeTable->subviews().front()->accessibilityIdentifier = "under the rows";
        }
        const auto firstCell = pagedTable->cellForRowAtIndexPath(IndexPath{0, 0});

        for (long page = 2; page < 5; ++page) {
            paged.addPage(page);
            whole.addPage(page);
            paged.asked.clear();
            // Each page inserted as a section asks for its own three rows and no others.
            pagedTable->insertSections({page}, TableView::RowAnimation::None);
            EXPECT_EQ(paged.asked, (std::vector<std::string>{"(" + std::to_string(page) + ",0)",
                                                             "(" + std::to_string(page) + ",1)",
                                                             "(" + std::to_string(page) + ",2)"}));
        }
        // Two pages at once.
        for (long page = 5; page < 7; ++page) {
            paged.addPage(page);
            whole.addPage(page);
        }
        // Two pages are inserted at once, listed out of order.
        pagedTable->insertSections({6, 5}, TableView::RowAnimation::None);
        // The whole table lays out all seven pages in one reload, the layout the paged table must
        // match.
        wholeTable->reloadData();

        EXPECT_EQ(pagedTable->cellForRowAtIndexPath(IndexPath{0, 0}), firstCell)
            << "the rows above keep their cells";
        // The paged table must match it in subviews, frames, content size and the last row's rect.
        EXPECT_EQ(placedSubviews(*pagedTable), placedSubviews(*wholeTable));
        EXPECT_EQ(pagedTable->contentSize(), wholeTable->contentSize());
        EXPECT_EQ(pagedTable->rectForRowAtIndexPath(IndexPath{6, 2}),
                  wholeTable->rectForRowAtIndexPath(IndexPath{6, 2}));
        pagedTable->setDataSource(nullptr);
        pagedTable->setDelegate(nullptr);
        wholeTable->setDataSource(nullptr);
        wholeTable->setDelegate(nullptr);
    }
}

TEST_F(TableViewTest, TappingARowGoesThroughTheDelegate) {
    table->reloadData();
    rows.log.clear();
    EXPECT_TRUE(table->tapRowAtIndexPath(IndexPath{0, 2}));
    EXPECT_EQ(rows.log, (std::vector<std::string>{"willSelect (0,2)", "didSelect (0,2)"}));
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());  // the delegate deselected it

    // A row that stays selected is deselected, with the delegate told, when another is tapped.
    table->selectRowAtIndexPath(IndexPath{0, 0}, false, TableView::ScrollPosition::None);
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 0})->isSelected());
    rows.redirect = IndexPath{1, 0};
    rows.log.clear();
    // The tap is redirected to (1,0). The old selection is deselected, with the delegate told,
    // before didSelect; the delegate's own deselect of (1,0) adds no line.
    table->tapRowAtIndexPath(IndexPath{0, 1});
    EXPECT_EQ(rows.log,
              (std::vector<std::string>{"willSelect (0,1)", "didDeselect (0,0)", "didSelect (1,0)"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 0})->isSelected());

    rows.redirectToNone = true;
    rows.log.clear();
    // A vetoed tap stops after willSelect.
    table->tapRowAtIndexPath(IndexPath{0, 1});
    EXPECT_EQ(rows.log, (std::vector<std::string>{"willSelect (0,1)"}));

    rows.log.clear();
    // A cell that takes no touches, a table that allows no selection, and a row that does not
    // exist all refuse the tap without calling the delegate.
    table->cellForRowAtIndexPath(IndexPath{0, 1})->userInteractionEnabled = false;
    EXPECT_FALSE(table->tapRowAtIndexPath(IndexPath{0, 1}));
    table->allowsSelection = false;
    EXPECT_FALSE(table->tapRowAtIndexPath(IndexPath{0, 0}));
    EXPECT_FALSE(table->tapRowAtIndexPath(IndexPath{7, 0}));
    EXPECT_TRUE(rows.log.empty());
}

TEST_F(TableViewTest, IndexPathsOfCellsControlsAndPoints) {
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath(IndexPath{0, 2});
    auto button = Button::create(Button::ButtonType::Custom, Rect(200, 5, 60, 30));
    cell->contentView().addSubview(button);
    // control -> content view -> cell
    auto* found = dynamic_cast<TableViewCell*>(button->superview()->superview());
    ASSERT_EQ(found, cell.get());
    EXPECT_EQ(table->indexPathForCell(found), (IndexPath{0, 2}));

    // The row under a touch on the button, found through the touch location.
    std::optional<IndexPath> touched;
    button->addTarget(nullptr, "btnClick:event:", Control::TouchUpInside, [&](Control&, const TouchEvent& e) {
        // The touch is located in the table's coordinates, which include the scroll offset, so the
        // row lookup is unaffected by scrolling.
        touched = table->indexPathForRowAtPoint(e.locationInView(table.get()));
    });
    // Scrolled 50 points, the button at y 5 in row 2 (which spans 89 to 135) is still found as row
    // 2.
    table->setContentOffset(Point{0, 50});
    button->tap();
    EXPECT_EQ(touched, (IndexPath{0, 2}));

    // y 44 is the first point of row 1, since row 0 covers 0 to 44.
    EXPECT_EQ(table->indexPathForRowAtPoint(Point{10, 44}), (IndexPath{0, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, 44 + 45 + 46 + 5}).has_value());  // the header
    // Points past the content find no row.
    EXPECT_FALSE(table->indexPathForRowAtPoint(Point{10, 2000}).has_value());
    // A cell the table never showed has no index path, even with the same identifier.
    auto stranger = TableViewCell::create(TableViewCell::Style::Default, "Cell");
    EXPECT_FALSE(table->indexPathForCell(stranger.get()).has_value());
}

TEST_F(TableViewTest, SwipeToDeleteAsksFirstThenCommits) {
    table->reloadData();
    // Row 0 fails canEditRowAtIndexPath, so nothing happens.
    EXPECT_FALSE(table->swipeToDeleteRowAtIndexPath(IndexPath{0, 0}));
    // Row 2 commits: the data source erases c and deletes the row, leaving two.
    EXPECT_TRUE(table->swipeToDeleteRowAtIndexPath(IndexPath{0, 2}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rows.sections[0], (std::vector<std::string>{"a", "code:b"}));
}

TEST_F(TableViewTest, CellStylesAndMissingCells) {
    auto subtitle = TableViewCell::create(TableViewCell::Style::Subtitle, "SearchResultsCell");
    subtitle->textLabel().setText("青禾到家");
    ASSERT_NE(subtitle->detailTextLabel(), nullptr);
    subtitle->detailTextLabel()->setText("地址");
    // A Subtitle cell has a detail label, and its text label lives in the content view.
    EXPECT_EQ(subtitle->textLabel().superview(), &subtitle->contentView());
    auto plain = TableViewCell::create(TableViewCell::Style::Default, "x");
    // A Default cell has no detail label, and its content view starts empty.
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    EXPECT_TRUE(plain->contentView().subviews().empty());

    // Without a registration nothing can be dequeued; a missing cell is logged, not a crash.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Unknown"), nullptr);
    foundation::LogCapture capture;
    rows.nullCell = true;
    // Every row returns null, yet four visible cells remain and something is logged.
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 4u);
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(TableViewTest, TheFirstLayoutLoadsADataSourceSetLater) {
    auto late = TableView::create(Rect(0, 0, 320, 480));
    late->registerPrototype("Cell", [](const std::string& id) {
        return TableViewCell::create(TableViewCell::Style::Default, id);
    });
    // A layout with no data source loads nothing.
    late->layoutIfNeeded();
    EXPECT_EQ(late->numberOfSections(), 0);
    late->setDataSource(&rows);
    // The next layout after the data source is set loads it without reloadData; no delegate is set
    // here.
    late->layoutIfNeeded();
    EXPECT_EQ(late->numberOfSections(), 2);
    EXPECT_EQ(late->visibleCells().size(), 4u);
    late->setDataSource(nullptr);
}

/// A long list of rows 50 points high, each showing "row N" (N its place when the list was made, so a
/// cell at the wrong row shows).
class LongList : public TableViewDataSource, public TableViewDelegate {
  public:
    // The "row N" texts; inserts and deletes in the tests change which row holds which text.
    std::vector<std::string> texts;
    std::vector<std::string> log;
    // Counts height requests, one per row on a full reload.
    int heightsAsked = 0;

    explicit LongList(int count) {
        for (int i = 0; i < count; ++i)
            texts.push_back("row " + std::to_string(i));
    }
    long numberOfRowsInSection(TableView&, long) override { return static_cast<long>(texts.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        log.push_back("cell " + std::to_string(p.row));
        // Cells come from the pool or from the counting prototype.
        auto cell = t.dequeueReusableCellWithIdentifier("Cell");
        cell->textLabel().setText(texts[static_cast<std::size_t>(p.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override {
        ++heightsAsked;
        return 50;
    }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath p) override {
        log.push_back("display " + std::to_string(p.row));
    }
    void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath p) override {
        log.push_back("endDisplay " + std::to_string(p.row));
    }
};

// A 320 by 480 table over a 1000-row LongList, reloaded in SetUp so each test starts at offset 0.
class TableViewScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table = TableView::create(Rect(0, 0, 320, 480));
        table->registerPrototype("Cell", [this](const std::string& id) {
            // made counts every cell the prototype builds, so a test can put a bound on the pool.
            ++made;
            return std::make_shared<CountingCell>(TableViewCell::Style::Default, id);
        });
        table->setDataSource(&list);
        table->setDelegate(&list);
        table->reloadData();
    }
    void TearDown() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    void scrollTo(double y) { table->setContentOffset(Point{0, y}); }
    std::vector<long> shownRows() const {
        std::vector<long> out;
        for (const IndexPath& p : table->indexPathsForVisibleRows())
            out.push_back(p.row);
        return out;
    }
    // Both ends are included.
    static std::vector<long> range(long first, long last) {
        std::vector<long> out;
        for (long r = first; r <= last; ++r)
            out.push_back(r);
        return out;
    }
    /// Every row with a cell shows its own text, its cell lies at the row's rect on the table, and the
    /// table holds no other cell.
    void expectCellsMatchRows() const {
        // Counting the cell subviews catches a cell left on the table without a row.
        std::size_t cellsOnTable = 0;
        for (const auto& sub : table->subviews())
            cellsOnTable += dynamic_cast<TableViewCell*>(sub.get()) != nullptr ? 1 : 0;
        EXPECT_EQ(cellsOnTable, table->visibleCells().size());
        for (const IndexPath& p : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(p);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textLabel().text(), list.texts[static_cast<std::size_t>(p.row)]) << p.describe();
            // A reused cell must show its new row's text and sit at that row's rect.
            EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(p));
            EXPECT_EQ(cell->superview(), table.get());
        }
    }
    LongList list{1000};
    std::shared_ptr<TableView> table;
    int made = 0;
};

TEST_F(TableViewScrollTest, AReloadBuildsOnlyTheRowsInViewAndScrollingToTheEndReusesThem) {
    // Every height makes the content size; cells only for the screen and half a screen below it.
    EXPECT_EQ(list.heightsAsked, 1000);
    // 1000 rows of 50 points give 50000. Rows 0 to 14 are built because the band runs 480 + 240 =
    // 720 points and row 14 starts at 700.
    EXPECT_EQ(table->contentSize().height, 50000);
    EXPECT_EQ(shownRows(), range(0, 14));
    EXPECT_EQ(made, 15);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 500}), nullptr);
    expectCellsMatchRows();

    // A drag down the whole list, and jumps to the end and back: the pool keeps about a screen of cells.
    EXPECT_TRUE(table->drag(Point{0, -2000}, {}, 10));
    expectCellsMatchRows();
    // Steps of 300 points scroll down in stages rather than in one jump.
    for (double y = table->contentOffset().y; y < 49520; y += 300)
        scrollTo(y);
    // 49520 is 50000 - 480, the last offset; the band starts 240 above it at 49280, inside row 985
    // (49250 to 49300).
    scrollTo(49520);
    EXPECT_EQ(shownRows(), range(985, 999));
    expectCellsMatchRows();
    table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(shownRows(), range(0, 14));
    // Row 600 in the middle of the view gets a cell, and through all of this the prototype made at
    // most 25 cells.
    table->scrollToRowAtIndexPath(IndexPath{0, 600}, TableView::ScrollPosition::Middle, false);
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 600}) != nullptr);
    expectCellsMatchRows();
    EXPECT_LE(made, 25);
    // A reload while scrolled asks only for the rows in view.
    list.log.clear();
    table->reloadData();
    // A reload at this offset asks only for rows near 600.
    for (const auto& line : list.log) {
        if (line.rfind("cell ", 0) == 0) {
            const long row = std::stol(line.substr(5));
            EXPECT_TRUE(row >= 580 && row <= 620) << line;
        }
    }
    expectCellsMatchRows();
}

TEST_F(TableViewScrollTest, RowsEnteringComeInAndRowsLeavingGoToThePoolFirst) {
    struct Case {
        double offset;
        std::vector<long> shown;
        std::vector<std::string> log;
    };
    // The area in view reaches half a screen (240) beyond each edge.
    const std::vector<Case> cases = {
        {100, range(0, 16), {"cell 15", "display 15", "cell 16", "display 16"}},
        {400,
         range(3, 22),
         {"endDisplay 0", "endDisplay 1", "endDisplay 2", "cell 17", "display 17", "cell 18", "display 18",
          "cell 19", "display 19", "cell 20", "display 20", "cell 21", "display 21", "cell 22",
          "display 22"}},
        {300, range(1, 20), {"endDisplay 21", "endDisplay 22", "cell 1", "display 1", "cell 2", "display 2"}},
        {300, range(1, 20), {}},
    };
    for (const Case& c : cases) {
        list.log.clear();
        const int madeBefore = made;
        // At 100 the band is -140 to 820, so rows 15 and 16 enter. At 400 it is 160 to 1120, so
        // rows 0 to 2 leave before 17 to 22 come in. Back at 300, rows 21 and 22 leave and 1 and 2
        // return.
        scrollTo(c.offset);
        EXPECT_EQ(shownRows(), c.shown) << c.offset;
        EXPECT_EQ(list.log, c.log) << c.offset;
        expectCellsMatchRows();
        // Cells that left are handed to the rows coming in before any new one is made.
        long left = 0;
        long came = 0;
        for (const auto& line : c.log) {
            left += line.rfind("endDisplay", 0) == 0 ? 1 : 0;
            came += line.rfind("cell", 0) == 0 ? 1 : 0;
        }
        // New cells are needed only for arrivals beyond departures: at 400 six rows come and three
        // leave, so three cells are made.
        EXPECT_EQ(made - madeBefore, std::max(0L, came - left)) << c.offset;
    }
}

TEST_F(TableViewScrollTest, ATableWithNoSizeShowsNothingUntilItIsLaidOutWithOne) {
    // With no frame, the table has no size.
    auto unsized = TableView::create();
    unsized->registerPrototype("Cell", [](const std::string& id) {
        return TableViewCell::create(TableViewCell::Style::Default, id);
    });
    LongList few(5);
    unsized->setDataSource(&few);
    unsized->setDelegate(&few);
    unsized->layoutIfNeeded();
    EXPECT_EQ(unsized->numberOfRowsInSection(0), 5);
    // Layout still counts the rows and sizes the content at 5 × 50 = 250, but it builds no cell
    // and asks for nothing.
    EXPECT_EQ(unsized->contentSize().height, 250);
    EXPECT_TRUE(unsized->visibleCells().empty());
    EXPECT_TRUE(few.log.empty());

    unsized->setFrame(Rect(0, 0, 320, 100));
    // At a height of 100 the band adds 50 below and reaches 150, where row 3 starts.
    unsized->layoutIfNeeded();
    EXPECT_EQ(unsized->indexPathsForVisibleRows(),
              (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));  // 100 points and 50 below
    EXPECT_EQ(unsized->cellForRowAtIndexPath(IndexPath{0, 0})->frame(), Rect(0, 0, 320, 50));
    // Grown taller, it brings the rest in.
    unsized->setFrame(Rect(0, 0, 320, 400));
    // At 400 points every row is in the band.
    unsized->layoutIfNeeded();
    EXPECT_EQ(unsized->visibleCells().size(), 5u);
    unsized->setDataSource(nullptr);
    unsized->setDelegate(nullptr);
}

TEST_F(TableViewScrollTest, SelectionIsKeptByIndexPathWhileItsRowIsAway) {
    table->selectRowAtIndexPath(IndexPath{0, 2}, false, TableView::ScrollPosition::None);
    auto selectedCell = table->cellForRowAtIndexPath(IndexPath{0, 2});
    EXPECT_TRUE(selectedCell->isSelected());
    // At 5000 the band runs from 4760 to 5720, far from row 2.
    scrollTo(5000);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 2}), nullptr);
    // The selection stays as an index path while its row has no cell.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isSelected());  // the selected row's cell went back to the pool unselected
    scrollTo(0);
    // Coming back, whichever cell row 2 gets is marked selected again, and row 3's is not.
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
    // A tap on a row that is away selects it by index path and deselects the row that was.
    scrollTo(5000);
    // A row out of view can be tapped, and the selection moves from row 2 to row 3 by index path.
    EXPECT_TRUE(table->tapRowAtIndexPath(IndexPath{0, 3}));
    scrollTo(0);
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 2})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
    // Selecting with a scroll position brings the row in, selected.
    table->selectRowAtIndexPath(IndexPath{0, 700}, false, TableView::ScrollPosition::Top);
    // Top places row 700 at 700 × 50 = 35000.
    EXPECT_EQ(table->contentOffset().y, 35000);
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 700})->isSelected());
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 2}), nullptr);
}

TEST_F(TableViewScrollTest, UpdatesWhileScrolledFillOnlyTheRowsInView) {
    scrollTo(25000);  // row 500 at the top
    // At 25000 the band is 24760 to 25720, covering rows 495 (from 24750) to 514 (from 25700).
    ASSERT_EQ(shownRows(), range(495, 514));
    auto topCell = table->cellForRowAtIndexPath(IndexPath{0, 500});

    struct Case {
        const char* what;
        std::function<void()> update;
        long topRow;  // the row whose cell is `topCell` afterwards
    };
    const std::vector<Case> cases = {
        {"insert above",
         [&] {
             list.texts.insert(list.texts.begin(), "new first");
             // Inserting above shifts indexes by one, so topCell now serves row 501 while the
             // shown range stays 495 to 514.
             table->insertRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::Top);
         },
         501},
        {"delete above",
         [&] {
             list.texts.erase(list.texts.begin() + 10, list.texts.begin() + 12);
             // Two rows removed above move topCell back to row 499.
             table->deleteRowsAtIndexPaths({IndexPath{0, 10}, IndexPath{0, 11}},
                                           TableView::RowAnimation::Top);
         },
         499},
        {"delete in view",
         [&] {
             list.texts.erase(list.texts.begin() + 505);
             // A delete in view leaves topCell at row 499.
             table->deleteRowsAtIndexPaths({IndexPath{0, 505}}, TableView::RowAnimation::Top);
         },
         499},
        {"batch",
         [&] {
             table->beginUpdates();
             list.texts.insert(list.texts.begin() + 502, "new in view");
             table->insertRowsAtIndexPaths({IndexPath{0, 502}}, TableView::RowAnimation::Top);
             list.texts[503] = "changed";
             table->reloadRowsAtIndexPaths({IndexPath{0, 503}}, TableView::RowAnimation::Automatic);
             // The batch inserts at 502 and reloads 503; topCell lies above both and stays at row
             // 499.
             table->endUpdates();
         },
         499},
        {"reload sections", [&] { table->reloadSections({0}, TableView::RowAnimation::None); }, 499},
    };
    for (const Case& c : cases) {
        list.log.clear();
        c.update();
        // The cell follows its row through each update, and every row asked for lies in the band.
        EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, c.topRow}), topCell) << c.what;
        EXPECT_EQ(shownRows(), range(495, 514)) << c.what;
        for (const auto& line : list.log) {
            if (line.rfind("cell ", 0) == 0) {
                const long row = std::stol(line.substr(5));
                EXPECT_TRUE(row >= 495 && row <= 514) << c.what << ": " << line;
            }
        }
        expectCellsMatchRows();
    }
    // Across all these updates the prototype made at most 25 cells.
    EXPECT_LE(made, 25);

    // Shortened below the offset: the list is pulled back to its end and shows its last rows.
    list.texts.resize(30);
    // Thirty rows end at 1500, so the 25000 offset is pulled back to 1500 - 480 = 1020, and the
    // band from 780 starts inside row 15.
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 1500 - 480);
    EXPECT_EQ(shownRows(), range(15, 29));
    expectCellsMatchRows();
}

TEST_F(TableViewScrollTest, ARowHeldOutOfViewStaysOutWhileScrollingUntilLetBack) {
    table->scrollRowOutOfView(IndexPath{0, 3});
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 3}), nullptr);
    // Scrolling away and back does not bring row 3 in.
    scrollTo(100);
    scrollTo(0);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 3}), nullptr);
    list.log.clear();
    // Letting the row back asks for its cell once.
    table->scrollRowIntoView(IndexPath{0, 3});
    EXPECT_EQ(list.log, (std::vector<std::string>{"cell 3", "display 3"}));
    expectCellsMatchRows();
}

}  // namespace
}  // namespace platform::ui
