#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CellReuse.h"
#include "platform/ui/Color.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {

/// A list of sections and rows, asked of a data source and a delegate (neither owned; whoever sets
/// them clears them before they go).
///
/// Rows in view. Only the rows whose rect meets the area in view (the bounds at the content offset, and
/// half a screen more above and below so a drag shows no gap) have cells, as on a phone: `reloadData` asks
/// the data source for the count and every height (they make the content size), then for the cell of each
/// row in that area followed by `willDisplayCell`. Scrolling (an offset set, a drag,
/// `scrollToRowAtIndexPath`) brings rows entering the area in the same way, and sends the cells of rows
/// leaving it into a pool per identifier after `didEndDisplayingCell`; the rows coming in take them from
/// there. A table with no size yet shows no rows until it is laid out with one. `cellForRowAtIndexPath`,
/// `visibleCells` and `indexPathsForVisibleRows` answer for the rows in view only; selection is kept by index
/// path, so a selected row comes back selected.
///
/// The table keeps a map of the cell it shows at each index path, and keeps it through a reload: while the
/// data source fills a row, `cellForRowAtIndexPath` of that row still answers the cell shown there before,
/// and `dequeueReusableCellWithIdentifier` hands that same cell back (after `prepareForReuse`) when its
/// identifier matches, so a refilled cell must reset every slot it shows. Tests can also hold a row out of
/// view whatever the offset with `scrollRowOutOfView`, until `scrollRowIntoView`.
///
/// Updates (reload, insert and delete of rows and sections) move the shown cells to their new index
/// paths, ask again for every height and ask for the cells of the rows in view that changed or came in. A
/// data source whose counts disagree with an update is not trusted: rows without a cell are filled and cells
/// without a row go to the pool, so nothing crashes and the table ends up showing what the data source says.
///
/// Heights are stored exactly as returned (the smallest positive double stays distinct from 0) and lay
/// out as returned, except that heights below 1e-6 (the screens' "none") take no room at all. A
/// header or footer height of `kAutomaticDimension` means the table's section height when the section
/// has a title or a view, else none; in a grouped table 0 also means the section height, so screens
/// return the smallest positive value for "none".
///
/// Floating. In a plain table a section's header view (or title) stays at the top of the visible area,
/// below the top inset, while its section is scrolled, until the end of the section's rows pushes it up;
/// its footer likewise stays at the bottom of the visible area above the bottom inset. Header and footer
/// views lie over the cells. `rectForHeaderInSection` is the header's place in the content,
/// `shownRectForHeaderInSection` where it shows.
///
/// Selection. `tapRowAtIndexPath` is a shopper's tap and goes through the delegate
/// (`shouldHighlightRowAtIndexPath`, `willSelectRowAtIndexPath`, deselection of the previous row with
/// `didDeselectRowAtIndexPath`, then `didSelectRowAtIndexPath`); `selectRowAtIndexPath` and
/// `deselectRowAtIndexPath` are the program's and call no delegate, as on the platform.
class TableView : public ScrollView {
  public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    static constexpr double kAutomaticDimension = -1;
    /// The least height a header or footer can have: how a screen asks for a section with no room above or
    /// below it (0 is not "none" on a phone's table, which then gives the section its default height).
    static constexpr double kNoHeight = std::numeric_limits<double>::min();
    using CellFactory = CellReuse<TableViewCell>::Factory;

    static std::shared_ptr<TableView> create(const Rect& frame = {}, Style style = Style::Plain);
    explicit TableView(const Rect& frame = {}, Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    /// Setting a data source makes the next layout pass load the data (unless `reloadData` runs first).
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight = 44;
    double sectionHeaderHeight = 22;
    double sectionFooterHeight = 22;
    SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
    std::optional<Color> separatorColor = Color::colorWithWhite(0.8);
    EdgeInsets separatorInset{0, 15, 0, 0};
    EdgeInsets layoutMargins{0, 15, 0, 15};
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::shared_ptr<View> backgroundView;

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    /// A footer view; an empty one is what screens set to end the list without separators.
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // Reuse.
    /// Cells for `identifier` that no pool holds are made by `factory`.
    void registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    /// A prototype cell of an interface file: made by `factory`, then told `awakeFromNib`.
    void registerPrototype(const std::string& identifier, CellFactory factory);
    /// The shown cell being refilled, a pooled cell, or a new registered one (in that order, after
    /// `prepareForReuse` for the first two); null when none can be had.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    /// As above; a missing registration is logged.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     IndexPath indexPath);

    // Data.
    void reloadData();
    void reloadSections(const std::vector<long>& sections, RowAnimation animation);
    void insertSections(const std::vector<long>& sections, RowAnimation animation);
    void deleteSections(const std::vector<long>& sections, RowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    /// Updates between these two are applied together at `endUpdates`, which also asks every height again.
    void beginUpdates();
    void endUpdates();

    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRowsInSection(long section) const;

    // Lookups.
    /// The cell shown at `indexPath`, or null (see the class comment for a reload under way).
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    /// The row under `point` (in the table's own coordinates, which include the scroll offset).
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    Rect rectForRowAtIndexPath(IndexPath indexPath) const;
    Rect rectForHeaderInSection(long section) const;
    Rect rectForFooterInSection(long section) const;
    Rect rectForSection(long section) const;
    /// Where the header and footer of `section` show: floating in a plain table (see the class comment),
    /// else their place in the content.
    Rect shownRectForHeaderInSection(long section) const;
    Rect shownRectForFooterInSection(long section) const;
    /// The heights and titles as the data source and delegate last gave them.
    double heightForRow(IndexPath indexPath) const;
    double heightForHeader(long section) const;
    double heightForFooter(long section) const;
    std::optional<std::string> headerTitle(long section) const;
    std::optional<std::string> footerTitle(long section) const;
    std::shared_ptr<View> headerView(long section) const;
    std::shared_ptr<View> footerView(long section) const;

    // Selection.
    bool tapRowAtIndexPath(IndexPath indexPath);
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    /// A swipe and tap on "delete": asks `canEditRowAtIndexPath`, then commits the deletion through the
    /// data source. Returns whether it was committed.
    bool swipeToDeleteRowAtIndexPath(IndexPath indexPath);

    void scrollToRowAtIndexPath(IndexPath indexPath, ScrollPosition position, bool animated);
    /// Holds a row out of view whatever the offset: its cell leaves (`didEndDisplayingCell`, into the
    /// pool) as scrolling would take it.
    void scrollRowOutOfView(IndexPath indexPath);
    /// Lets a row held out of view come back: when it lies in the area in view its cell is asked for
    /// again, then `willDisplayCell`.
    void scrollRowIntoView(IndexPath indexPath);

    void layoutSubviews() override;
    std::string className() const override { return "TableView"; }
    std::string describe() const override;

  protected:
    void contentOffsetDidChange() override;

  private:
    struct Section {
        long rows = 0;
        double headerHeight = kAutomaticDimension;
        double footerHeight = kAutomaticDimension;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        std::shared_ptr<View> headerView;
        std::shared_ptr<View> footerView;
        std::vector<double> rowHeights;
        double top = 0;
        std::vector<double> rowTops;
        double footerTop = 0;
        double bottom = 0;
    };
    using CellMap = CellReuse<TableViewCell>::CellMap;
    using Remap = std::function<std::optional<IndexPath>(IndexPath)>;

    bool hasRow(IndexPath indexPath) const;
    double effectiveHeaderHeight(const Section& s) const;
    double effectiveFooterHeight(const Section& s) const;
    void queryStructure();
    /// Asks the data source and the delegate for what section `section` holds.
    void querySection(long section);
    /// Lays the sections out from `from` down (the ones above keep their places).
    void computePositions(std::size_t from = 0);
    /// Sections added below every other one (a further page of a list): only they are asked for and
    /// filled, so the cost does not grow with the rows above them. False when the data source does not
    /// hold exactly those sections more, or other changes wait: the caller takes the general way.
    bool appendSections(long first, long count);
    /// Asks the data source for the cells of `rows`; `before` holds the cells shown there until now.
    void fill(const std::set<IndexPath>& rows, CellMap before);
    void recycle(const std::shared_ptr<TableViewCell>& cell, IndexPath shownAt);
    /// The part of the content that has cells (empty while the table has no size).
    Rect areaInView() const;
    std::set<IndexPath> rowsInView() const;
    /// Brings in the rows that entered the area in view and sends out those that left it.
    void showRowsInView();
    void arrange();
    /// Moves the section header and footer views to where they show.
    void placeSectionViews();
    void applyUpdate(const Remap& remap, const std::set<IndexPath>& refill,
                     const std::set<long>& refillSections);
    void finishUpdate();

    Style style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::vector<Section> sections_;
    CellReuse<TableViewCell> cells_;
    std::set<IndexPath> offScreen_;
    std::set<IndexPath> selected_;
    // Batched updates: rows and sections to ask for at `endUpdates`.
    int updateDepth_ = 0;
    std::set<IndexPath> pendingRows_;
    std::set<long> pendingSections_;
    bool needsReload_ = true;
    // How many sections have a header or footer view (the others need no walk when views are placed).
    long sectionsWithViews_ = 0;
    // Rows are being brought in or out; a move of the list meanwhile is looked at once they are.
    bool bringingRowsIn_ = false;
    bool lookAgain_ = false;
};

}  // namespace platform::ui
