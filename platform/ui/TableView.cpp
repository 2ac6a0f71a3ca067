/*
 * Lays out a list of sections and rows from a data source and a delegate, and keeps cells only for
 * rows near the visible area. `queryStructure` reads counts, titles, heights and section views
 * into `sections_`, `computePositions` turns the heights into running y positions, `rowsInView`
 * picks the rows within the bounds plus half a screen, `fill` gets their cells through `cells_`,
 * and `arrange` orders and places cells and section views. Inserts, deletes and reloads go through
 * `applyUpdate`, which moves shown cells, selection and hidden rows to their new index paths;
 * `finishUpdate` then queries again, unless a `beginUpdates` batch is open. `bringingRowsIn_` and
 * `lookAgain_` defer a nested `showRowsInView` to the outermost pass.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace platform::ui {

std::shared_ptr<TableView> TableView::create(const Rect& frame, Style style) {
    return std::make_shared<TableView>(frame, style);
}

// Grouped tables default their section header and footer heights to 18; plain tables keep the
// fields' initial values.
TableView::TableView(const Rect& frame, Style style) : ScrollView(frame), style_(style) {
    if (style == Style::Grouped) {
        sectionHeaderHeight = 18;
        sectionFooterHeight = 18;
    }
    alwaysBounceVertical = true;
}

TableView::~TableView() = default;

// Only marks a reload: the next `layoutSubviews` calls `reloadData` instead of plain layout.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    needsReload_ = true;
    setNeedsLayout();
}

// The delegate is also passed on as the scroll delegate. A reload is scheduled only when a data
// source exists, since without one there is nothing to query.
void TableView::setDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
    if (dataSource_ != nullptr) {
        needsReload_ = true;
        setNeedsLayout();
    }
}

// The old header is taken out only if it differs from the new one and is still this table's
// subview. Positions are recomputed because the header's height shifts every section.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_ && tableHeaderView_ != view && tableHeaderView_->superview() == this) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    computePositions();
    showRowsInView();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_ && tableFooterView_ != view && tableFooterView_->superview() == this) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    computePositions();
    showRowsInView();
}

void TableView::registerClassForCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
    cells_.registerClass(identifier, std::move(factory));
}

void TableView::registerPrototype(const std::string& identifier, CellFactory factory) {
    cells_.registerPrototype(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return cells_.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            IndexPath indexPath) {
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        foundation::logLine("TableView: no cell registered for identifier \"" + identifier + "\" at " +
                            indexPath.describe());
    }
    return cell;
}

long TableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

bool TableView::hasRow(IndexPath p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 &&
           p.row < numberOfRowsInSection(p.section);
}

namespace {

// Heights below this are what screens return for "none" (the smallest positive double); they take no
// room, so frames below them stay exact.
constexpr double kNoHeight = 1e-6;

// Maps "none" heights to 0: 1e-7 gives 0, a negative height gives 0, and 44 stays 44.
double shownHeight(double h) {
    return h >= kNoHeight ? h : 0;
}

}  // namespace

// An automatic height becomes `sectionHeaderHeight` when the table is grouped or the section has a
// title or view, and 0 otherwise. An explicit 0 in a grouped table also becomes
// `sectionHeaderHeight`. Any other value goes through `shownHeight`.
double TableView::effectiveHeaderHeight(const Section& s) const {
    double h = s.headerHeight;
    if (h == kAutomaticDimension) {
        return style_ == Style::Grouped || s.headerTitle || s.headerView ? sectionHeaderHeight : 0;
    }
    if (style_ == Style::Grouped && h == 0)
        return sectionHeaderHeight;
    return shownHeight(h);
}

double TableView::effectiveFooterHeight(const Section& s) const {
    double h = s.footerHeight;
    if (h == kAutomaticDimension) {
        return style_ == Style::Grouped || s.footerTitle || s.footerView ? sectionFooterHeight : 0;
    }
    if (style_ == Style::Grouped && h == 0)
        return sectionFooterHeight;
    return shownHeight(h);
}

// Every section's row count is stored before any section is queried, so delegate callbacks made
// while querying can already read `numberOfRowsInSection` for any section. Negative counts from
// the data source are clamped to 0.
void TableView::queryStructure() {
    sections_.clear();
    sectionsWithViews_ = 0;
    if (dataSource_ == nullptr) {
        computePositions();
        return;
    }
    const long count = std::max(0L, dataSource_->numberOfSectionsInTableView(*this));
    sections_.resize(static_cast<std::size_t>(count));
    for (long s = 0; s < count; ++s) {
        sections_[static_cast<std::size_t>(s)].rows =
            std::max(0L, dataSource_->numberOfRowsInSection(*this, s));
    }
    for (long s = 0; s < count; ++s)
        querySection(s);
    computePositions();
}

// The counter is decremented for the section's old views and incremented for its new ones, so
// `sectionsWithViews_` stays a count of sections having a header or footer view even when a
// section is queried again. Row heights start at `rowHeight` and are replaced per row when a
// delegate exists.
void TableView::querySection(long s) {
    Section& sec = sections_[static_cast<std::size_t>(s)];
    if (sec.headerView || sec.footerView)
        --sectionsWithViews_;
    sec.headerTitle = dataSource_->titleForHeaderInSection(*this, s);
    sec.footerTitle = dataSource_->titleForFooterInSection(*this, s);
    if (delegate_ != nullptr) {
        sec.headerHeight = delegate_->heightForHeaderInSection(*this, s);
        sec.footerHeight = delegate_->heightForFooterInSection(*this, s);
        sec.headerView = delegate_->viewForHeaderInSection(*this, s);
        sec.footerView = delegate_->viewForFooterInSection(*this, s);
    }
    if (sec.headerView || sec.footerView)
        ++sectionsWithViews_;
    sec.rowHeights.assign(static_cast<std::size_t>(sec.rows), rowHeight);
    for (long r = 0; r < sec.rows; ++r) {
        if (delegate_ != nullptr) {
            sec.rowHeights[static_cast<std::size_t>(r)] =
                delegate_->heightForRowAtIndexPath(*this, IndexPath{s, r});
        }
    }
}

// Sections before `from` keep their positions, and the walk resumes at the bottom of section `from
// - 1`. Example: a 100-high table header, then a section with an 18 header, two 44 rows and an 18
// footer gives top 100, row tops 118 and 162, footerTop 206 and bottom 224.
void TableView::computePositions(std::size_t from) {
    from = std::min(from, sections_.size());
    double y =
        from > 0 ? sections_[from - 1].bottom : (tableHeaderView_ ? tableHeaderView_->frame().height() : 0);
    for (std::size_t s = from; s < sections_.size(); ++s) {
        Section& sec = sections_[s];
        sec.top = y;
        y += effectiveHeaderHeight(sec);
        sec.rowTops.assign(sec.rowHeights.size(), 0);
        for (std::size_t r = 0; r < sec.rowHeights.size(); ++r) {
            sec.rowTops[r] = y;
            y += shownHeight(sec.rowHeights[r]);
        }
        sec.footerTop = y;
        y += effectiveFooterHeight(sec);
        sec.bottom = y;
    }
    if (tableFooterView_)
        y += tableFooterView_->frame().height();
    // The content height ends after the table footer; the width follows the table's own width.
    setContentSize(Size{bounds().width(), y});
}

// `before` holds cells that were already shown, handed to `cells_` for this fill. Rows that no
// longer exist or are hidden by `scrollRowOutOfView` are skipped, as is everything when there is
// no data source. `keep` holds what `sharedView` returns across the callbacks.
void TableView::fill(const std::set<IndexPath>& rows, CellMap before) {
    cells_.beginFill(std::move(before));
    auto keep = sharedView();
    for (const IndexPath& p : rows) {
        if (!hasRow(p) || offScreen_.count(p) != 0 || dataSource_ == nullptr)
            continue;
        auto cell = cells_.ask(p, [&] { return dataSource_->cellForRowAtIndexPath(*this, p); });
        if (!cell) {
            foundation::logLine("TableView: the data source gave no cell for " + p.describe());
            // A missing cell is replaced by an empty default cell, so the row still has a view.
            cell = TableViewCell::create(TableViewCell::Style::Default, std::string());
        }
        cells_.show(p, cell);
        cell->setSelected(selected_.count(p) != 0);
        cell->setFrame(rectForRowAtIndexPath(p));
        if (cell->superview() != this)
            addSubview(cell);
        cell->layoutIfNeeded();
        if (delegate_ != nullptr)
            delegate_->willDisplayCell(*this, *cell, p);
    }
    // Cells shown before and not shown again wait for reuse.
    for (auto& [p, cell] : cells_.endFill())
        recycle(cell, p);
}

// A cell the data source returned for two rows is still shown at the other row; it is left alone.
// Otherwise its selection and highlight are cleared, the delegate is told, and the cell goes back
// to the pool.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell, IndexPath shownAt) {
    if (cells_.isShown(cell))
        return;  // still shown at another row
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (delegate_ != nullptr)
        delegate_->didEndDisplayingCell(*this, *cell, shownAt);
    cells_.retire(cell, *this);
}

// Builds the subview order front to back: background, table header, then cells with non-floating
// section views between their sections, then floating section views after every cell, so they
// cover the cells, and the table footer last. `cells_.place` receives that order.
void TableView::arrange() {
    const double width = bounds().width();
    std::vector<std::shared_ptr<View>> wanted;
    if (backgroundView) {
        backgroundView->setFrame(Rect(Point{}, bounds().size));
        wanted.push_back(backgroundView);
    }
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
        wanted.push_back(tableHeaderView_);
    }
    // A plain table's header and footer views float over the cells of other sections.
    const bool floating = style_ == Style::Plain;
    std::vector<std::shared_ptr<View>> sectionViews;
    // Only the rows in view have cells: walk those (in index path order) rather than every row, and the
    // sections only when some have views of their own.
    const CellMap& shown = cells_.shown();
    auto cell = shown.begin();
    // Fast path for tables without section views: only the shown cells are visited, never every
    // section.
    if (sectionsWithViews_ == 0) {
        for (; cell != shown.end(); ++cell) {
            if (!hasRow(cell->first))
                continue;
            cell->second->setFrame(rectForRowAtIndexPath(cell->first));
            wanted.push_back(cell->second);
        }
    }
    // Runs only when some section has views. `cell` is one iterator shared across sections, and
    // `shown` is ordered by index path, so each cell is visited at most once.
    for (std::size_t s = 0; s < sections_.size() && sectionsWithViews_ > 0; ++s) {
        const Section& sec = sections_[s];
        const auto section = static_cast<long>(s);
        if (sec.headerView)
            (floating ? sectionViews : wanted).push_back(sec.headerView);
        while (cell != shown.end() && cell->first.section < section)
            ++cell;
        for (; cell != shown.end() && cell->first.section == section; ++cell) {
            if (!hasRow(cell->first))
                continue;
            cell->second->setFrame(rectForRowAtIndexPath(cell->first));
            wanted.push_back(cell->second);
        }
        if (sec.footerView)
            (floating ? sectionViews : wanted).push_back(sec.footerView);
    }
    wanted.insert(wanted.end(), sectionViews.begin(), sectionViews.end());
    if (tableFooterView_) {
        // The footer sits under the last section, or directly under the table header when there
        // are no sections.
        const double top = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0)
                                             : sections_.back().bottom;
        tableFooterView_->setFrame(Rect(0, top, width, tableFooterView_->frame().height()));
        wanted.push_back(tableFooterView_);
    }
    placeSectionViews();
    cells_.place(*this, std::move(wanted));
}

// Bounds at y 300 with height 600 give an area from 0 to 1200. Empty bounds give an empty area, so
// no rows are wanted.
Rect TableView::areaInView() const {
    const Rect b = bounds();
    if (b.height() <= 0 || b.width() <= 0)
        return Rect();
    // Half a screen more above and below, so a drag does not show a gap before its rows come in.
    const double margin = b.height() / 2;
    return Rect(b.x(), b.y() - margin, b.width(), b.height() + 2 * margin);
}

std::set<IndexPath> TableView::rowsInView() const {
    std::set<IndexPath> rows;
    const Rect area = areaInView();
    if (area.height() <= 0)
        return rows;
    const double top = area.minY();
    const double bottom = area.maxY();
    // Sections lie in order too: start at the first that reaches the area.
    const auto firstSection = std::lower_bound(sections_.begin(), sections_.end(), top,
                                               [](const Section& sec, double y) { return sec.bottom < y; });
    for (auto s = static_cast<std::size_t>(firstSection - sections_.begin()); s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        if (sec.top > bottom)
            break;
        // Rows lie in order: the first that reaches the area, then on until one starts below it.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        if (first != sec.rowTops.begin())
            --first;
        for (auto r = static_cast<std::size_t>(first - sec.rowTops.begin()); r < sec.rowTops.size(); ++r) {
            const double rowTop = sec.rowTops[r];
            if (rowTop > bottom)
                break;
            if (rowTop + shownHeight(sec.rowHeights[r]) >= top)
                rows.insert(IndexPath{static_cast<long>(s), static_cast<long>(r)});
        }
    }
    // Rows hidden by `scrollRowOutOfView` never count as in view.
    std::erase_if(rows, [this](const IndexPath& p) { return offScreen_.count(p) != 0; });
    return rows;
}

void TableView::showRowsInView() {
    // Re-entry from a callback is not run; the outer pass repeats instead.
    if (bringingRowsIn_) {
        // A data source or delegate moved the list while rows came in: look again when they are in.
        lookAgain_ = true;
        return;
    }
    auto keep = sharedView();
    bringingRowsIn_ = true;
    // At most three rounds; a request still pending after the third round is dropped when the
    // flags are reset.
    for (int round = 0; round < 3; ++round) {
        lookAgain_ = false;
        const std::set<IndexPath> wanted = rowsInView();
        // Rows leaving give their cells to the pool first, so the rows coming in reuse them.
        std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> leaving;
        for (const auto& [p, cell] : cells_.shown()) {
            if (wanted.count(p) == 0)
                leaving.emplace_back(p, cell);
        }
        for (const auto& [p, cell] : leaving) {
            cells_.shown().erase(p);
            recycle(cell, p);
        }
        std::set<IndexPath> coming;
        for (const IndexPath& p : wanted) {
            if (cells_.shown().count(p) == 0)
                coming.insert(p);
        }
        if (!coming.empty())
            fill(coming, {});
        if (!leaving.empty() || !coming.empty())
            arrange();
        if (!lookAgain_)
            break;
    }
    bringingRowsIn_ = false;
    lookAgain_ = false;
}

void TableView::placeSectionViews() {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        if (sec.headerView)
            sec.headerView->setFrame(shownRectForHeaderInSection(static_cast<long>(s)));
        if (sec.footerView)
            sec.footerView->setFrame(shownRectForFooterInSection(static_cast<long>(s)));
    }
}

// Plain tables pin their section views to the visible edges, so the views are moved on every
// scroll.
void TableView::contentOffsetDidChange() {
    if (style_ == Style::Plain)
        placeSectionViews();
    showRowsInView();
}

// Resets all pending update state and the selection, clearing the selected look on cells still
// shown. Every shown cell becomes `before`.
void TableView::reloadData() {
    auto keep = sharedView();
    needsReload_ = false;
    pendingRows_.clear();
    pendingSections_.clear();
    for (const IndexPath& p : selected_) {
        if (auto cell = cells_.cellAt(p))
            cell->setSelected(false);
    }
    selected_.clear();
    CellMap before = std::exchange(cells_.shown(), {});
    // `outer` tells whether this call set the guard, so only the outermost call clears it and runs
    // a deferred `showRowsInView`.
    const bool outer = !std::exchange(bringingRowsIn_, true);
    queryStructure();
    // Hidden rows that no longer exist are forgotten.
    std::erase_if(offScreen_, [this](const IndexPath& p) { return !hasRow(p); });
    const std::set<IndexPath> rows = rowsInView();
    // Cells of rows now out of view go to the pool first, so the rows in view can reuse them.
    for (auto it = before.begin(); it != before.end();) {
        if (rows.count(it->first) == 0) {
            auto [p, cell] = *it;
            it = before.erase(it);
            recycle(cell, p);
        } else {
            ++it;
        }
    }
    fill(rows, std::move(before));
    arrange();
    if (outer) {
        bringingRowsIn_ = false;
        if (std::exchange(lookAgain_, false))
            showRowsInView();
    }
}

// `remap` maps an old index path to its new one, or to nothing when it is deleted; a whole section
// is asked as row -1. Shown cells, selection, hidden rows and pending refills all move through it.
// `refill` and `refillSections` are already in new coordinates, so they are added after the remap.
// Inside a batch only this state changes; the table is queried at depth 0.
void TableView::applyUpdate(const Remap& remap, const std::set<IndexPath>& refill,
                            const std::set<long>& refillSections) {
    needsReload_ = false;
    CellMap moved;
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> dropped;
    for (auto& [p, cell] : cells_.shown()) {
        if (auto to = remap(p)) {
            moved[*to] = cell;
        } else {
            dropped.emplace_back(p, cell);
        }
    }
    cells_.shown() = std::move(moved);
    for (auto& [p, cell] : dropped)
        recycle(cell, p);
    auto remapSet = [&remap](const std::set<IndexPath>& in) {
        std::set<IndexPath> out;
        for (const IndexPath& p : in) {
            if (auto to = remap(p))
                out.insert(*to);
        }
        return out;
    };
    selected_ = remapSet(selected_);
    offScreen_ = remapSet(offScreen_);
    pendingRows_ = remapSet(pendingRows_);
    std::set<long> sections;
    for (long s : pendingSections_) {
        if (auto to = remap(IndexPath{s, -1}))
            sections.insert(to->section);
    }
    pendingSections_ = std::move(sections);
    pendingRows_.insert(refill.begin(), refill.end());
    pendingSections_.insert(refillSections.begin(), refillSections.end());
    if (updateDepth_ == 0)
        finishUpdate();
}

// Cells at refilled paths, or at paths that no longer exist, leave `shown` and become `before`.
// Then cells out of view are recycled, and rows that still have a cell are dropped from `rows`, so
// `fill` asks only for rows without one.
void TableView::finishUpdate() {
    auto keep = sharedView();
    queryStructure();
    // Rows that were asked to be refilled give up their cells (kept as "before" for the data source).
    CellMap before;
    CellMap& shown = cells_.shown();
    for (auto it = shown.begin(); it != shown.end();) {
        const bool refill =
            pendingRows_.count(it->first) != 0 || pendingSections_.count(it->first.section) != 0;
        if (refill || !hasRow(it->first)) {
            before[it->first] = it->second;
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(offScreen_, [this](const IndexPath& p) { return !hasRow(p); });
    // Selected paths that no longer exist are dropped without delegate calls.
    std::erase_if(selected_, [this](const IndexPath& p) { return !hasRow(p); });
    pendingRows_.clear();
    pendingSections_.clear();
    const bool outer = !std::exchange(bringingRowsIn_, true);
    std::set<IndexPath> rows = rowsInView();
    // Rows the update moved out of view leave; of the rest, only those without a cell are asked for.
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> leaving;
    for (auto it = shown.begin(); it != shown.end();) {
        if (rows.count(it->first) == 0) {
            leaving.emplace_back(*it);
            it = shown.erase(it);
        } else {
            rows.erase(it->first);
            ++it;
        }
    }
    for (auto it = before.begin(); it != before.end();) {
        if (rows.count(it->first) == 0) {
            leaving.emplace_back(*it);
            it = before.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [p, cell] : leaving)
        recycle(cell, p);
    fill(rows, std::move(before));
    arrange();
    if (outer) {
        bringingRowsIn_ = false;
        if (std::exchange(lookAgain_, false))
            showRowsInView();
    }
}

// Batches nest: only the matching outermost `endUpdates` runs `finishUpdate`, and an unmatched
// `endUpdates` is ignored.
void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        finishUpdate();
}

// The identity remap keeps every cell where it is; the listed sections are refilled.
void TableView::reloadSections(const std::vector<long>& sections, RowAnimation) {
    applyUpdate([](IndexPath p) { return std::optional<IndexPath>(p); }, {},
                std::set<long>(sections.begin(), sections.end()));
}

void TableView::insertSections(const std::vector<long>& sections, RowAnimation) {
    std::vector<long> sorted(sections);
    std::sort(sorted.begin(), sorted.end());
    // With 3 sections shown, inserting {4, 3} becomes [3, 4], a run that starts at the current
    // end, so the append path is tried first.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const long shown = numberOfSections();
    if (!sorted.empty() && sorted.front() == shown &&
        sorted.back() == shown + static_cast<long>(sorted.size()) - 1 &&
        appendSections(shown, static_cast<long>(sorted.size())))
        return;
    std::set<long> fresh(sorted.begin(), sorted.end());
    applyUpdate(
        [sorted](IndexPath p) {
            long s = p.section;
            for (long inserted : sorted) {
                if (inserted <= s)
                    ++s;
            }
            return std::optional<IndexPath>(IndexPath{s, p.row});
        },
        {}, fresh);
}

// Returns false, so the caller falls back to `applyUpdate`, when a batch is open, a reload or
// update is pending, there is no data source, or the data source does not report exactly `first +
// count` sections. Only the new sections are queried and positioned.
bool TableView::appendSections(long first, long count) {
    if (updateDepth_ != 0 || needsReload_ || !pendingRows_.empty() || !pendingSections_.empty() ||
        dataSource_ == nullptr || dataSource_->numberOfSectionsInTableView(*this) != first + count)
        return false;
    auto keep = sharedView();
    sections_.resize(static_cast<std::size_t>(first + count));
    for (long s = first; s < first + count; ++s) {
        sections_[static_cast<std::size_t>(s)].rows =
            std::max(0L, dataSource_->numberOfRowsInSection(*this, s));
        querySection(s);
    }
    const bool outer = !std::exchange(bringingRowsIn_, true);
    computePositions(static_cast<std::size_t>(first));
    std::set<IndexPath> rows = rowsInView();
    // Rows of the earlier sections keep their cells; only rows of the new sections are filled.
    std::erase_if(rows, [first](const IndexPath& p) { return p.section < first; });
    fill(rows, {});
    // The rows above keep their frames and places: only the new sections' views are placed, below the
    // table's footer. A plain table's section views float over every section and are placed with all.
    const bool floating = style_ == Style::Plain &&
                          std::any_of(sections_.begin(), sections_.end(),
                                      [](const Section& sec) { return sec.headerView || sec.footerView; });
    std::vector<std::shared_ptr<View>> added;
    for (long s = first; s < first + count; ++s) {
        const Section& sec = sections_[static_cast<std::size_t>(s)];
        if (sec.headerView) {
            sec.headerView->setFrame(shownRectForHeaderInSection(s));
            added.push_back(sec.headerView);
        }
        for (long r = 0; r < sec.rows; ++r) {
            const IndexPath p{s, r};
            if (auto cell = cells_.cellAt(p)) {
                cell->setFrame(rectForRowAtIndexPath(p));
                added.push_back(cell);
            }
        }
        if (sec.footerView) {
            sec.footerView->setFrame(shownRectForFooterInSection(s));
            added.push_back(sec.footerView);
        }
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame(
            Rect(0, sections_.back().bottom, bounds().width(), tableFooterView_->frame().height()));
    }
    // Tries inserting only the new views below the table footer; when sections float or that
    // fails, everything is arranged again.
    if (floating || !cells_.insertPlaced(*this, tableFooterView_.get(), added))
        arrange();
    if (outer) {
        bringingRowsIn_ = false;
        // The content grew below: rows above that the pulled offset moved out of view leave now.
        lookAgain_ = false;
        showRowsInView();
    }
    return true;
}

void TableView::deleteSections(const std::vector<long>& sections, RowAnimation) {
    std::set<long> gone(sections.begin(), sections.end());
    applyUpdate(
        [gone](IndexPath p) -> std::optional<IndexPath> {
            if (gone.count(p.section) != 0)
                return std::nullopt;
            long below = 0;
            for (long g : gone) {
                if (g < p.section)
                    ++below;
            }
            return IndexPath{p.section - below, p.row};
        },
        {}, {});
}

// The identity remap keeps positions; the listed rows are refilled.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation) {
    applyUpdate([](IndexPath p) { return std::optional<IndexPath>(p); },
                std::set<IndexPath>(indexPaths.begin(), indexPaths.end()), {});
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation) {
    std::vector<IndexPath> sorted(indexPaths);
    std::sort(sorted.begin(), sorted.end());
    applyUpdate(
        [sorted](IndexPath p) {
            if (p.row < 0)
                return std::optional<IndexPath>(p);
            long r = p.row;
            for (const IndexPath& inserted : sorted) {
                if (inserted.section == p.section && inserted.row <= r)
                    ++r;
            }
            return std::optional<IndexPath>(IndexPath{p.section, r});
        },
        std::set<IndexPath>(sorted.begin(), sorted.end()), {});
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation) {
    std::set<IndexPath> gone(indexPaths.begin(), indexPaths.end());
    applyUpdate(
        [gone](IndexPath p) -> std::optional<IndexPath> {
            if (p.row < 0)
                return p;
            if (gone.count(p) != 0)
                return std::nullopt;
            long below = 0;
            for (const IndexPath& g : gone) {
                if (g.section == p.section && g.row < p.row)
                    ++below;
            }
            return IndexPath{p.section, p.row - below};
        },
        {}, {});
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) const {
    return cells_.cellAt(indexPath);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

// Linear scan in section and row order; the first row whose frame contains the point wins.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        for (std::size_t r = 0; r < sec.rowTops.size(); ++r) {
            const IndexPath p{static_cast<long>(s), static_cast<long>(r)};
            if (rectForRowAtIndexPath(p).contains(point))
                return p;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    return cells_.visibleCells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    return cells_.visibleIndexPaths();
}

// A missing path gives an empty rect. Every row spans the table's width.
Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    if (!hasRow(p))
        return Rect();
    const Section& sec = sections_[static_cast<std::size_t>(p.section)];
    const auto r = static_cast<std::size_t>(p.row);
    if (r >= sec.rowTops.size())
        return Rect();
    return Rect(0, sec.rowTops[r], bounds().width(), shownHeight(sec.rowHeights[r]));
}

Rect TableView::rectForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return Rect();
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    return Rect(0, sec.top, bounds().width(), effectiveHeaderHeight(sec));
}

Rect TableView::rectForFooterInSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return Rect();
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    return Rect(0, sec.footerTop, bounds().width(), effectiveFooterHeight(sec));
}

// Plain example: section top 100, footerTop 400, header height 20. A visible top of 250 gives y
// 250, 50 gives 100, and 390 gives 380, so the header stops at its section's end.
Rect TableView::shownRectForHeaderInSection(long section) const {
    Rect r = rectForHeaderInSection(section);
    if (style_ != Style::Plain || r.height() <= 0)
        return r;
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    const double visibleTop = contentOffset().y + contentInset.top;
    // Pinned at the top of what shows, but never above its place nor past the end of its rows.
    r.origin.y = std::max(sec.top, std::min(visibleTop, sec.footerTop - r.height()));
    return r;
}

Rect TableView::shownRectForFooterInSection(long section) const {
    Rect r = rectForFooterInSection(section);
    if (style_ != Style::Plain || r.height() <= 0)
        return r;
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    // The inset keeps the footer above the bottom inset; its lowest position is its own place.
    const double visibleBottom = contentOffset().y + bounds().height() - contentInset.bottom;
    // Pinned at the bottom of what shows, but never below its place nor above its section's header.
    r.origin.y =
        std::min(sec.footerTop, std::max(visibleBottom - r.height(), sec.top + effectiveHeaderHeight(sec)));
    return r;
}

Rect TableView::rectForSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return Rect();
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    return Rect(0, sec.top, bounds().width(), sec.bottom - sec.top);
}

// These getters return the raw values the delegate gave, not the heights used for layout.
double TableView::heightForRow(IndexPath p) const {
    if (!hasRow(p))
        return 0;
    return sections_[static_cast<std::size_t>(p.section)].rowHeights[static_cast<std::size_t>(p.row)];
}

double TableView::heightForHeader(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return sections_[static_cast<std::size_t>(section)].headerHeight;
}

double TableView::heightForFooter(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return sections_[static_cast<std::size_t>(section)].footerHeight;
}

std::optional<std::string> TableView::headerTitle(long section) const {
    if (section < 0 || section >= numberOfSections())
        return std::nullopt;
    return sections_[static_cast<std::size_t>(section)].headerTitle;
}

std::optional<std::string> TableView::footerTitle(long section) const {
    if (section < 0 || section >= numberOfSections())
        return std::nullopt;
    return sections_[static_cast<std::size_t>(section)].footerTitle;
}

std::shared_ptr<View> TableView::headerView(long section) const {
    if (section < 0 || section >= numberOfSections())
        return nullptr;
    return sections_[static_cast<std::size_t>(section)].headerView;
}

std::shared_ptr<View> TableView::footerView(long section) const {
    if (section < 0 || section >= numberOfSections())
        return nullptr;
    return sections_[static_cast<std::size_t>(section)].footerView;
}

// Refuses when selection or interaction is off, the table is not visible, the row is missing, the
// cell ignores touches or the delegate refuses the highlight. The highlight flashes on and off. In
// multiple selection, a tap on a selected row deselects it. `willSelectRowAtIndexPath` may
// redirect the tap or cancel it; a cancelled tap still returns true.
bool TableView::tapRowAtIndexPath(IndexPath p) {
    if (!allowsSelection || !userInteractionEnabled || !isVisible() || !hasRow(p))
        return false;
    auto keep = sharedView();
    auto cell = cellForRowAtIndexPath(p);
    if (cell && !cell->userInteractionEnabled)
        return false;
    if (delegate_ != nullptr && !delegate_->shouldHighlightRowAtIndexPath(*this, p))
        return false;
    if (cell) {
        cell->setHighlighted(true);
        cell->setHighlighted(false);
    }
    if (allowsMultipleSelection && selected_.count(p) != 0) {
        deselectRowAtIndexPath(p, false);
        if (delegate_ != nullptr)
            delegate_->didDeselectRowAtIndexPath(*this, p);
        return true;
    }
    std::optional<IndexPath> target = p;
    if (delegate_ != nullptr)
        target = delegate_->willSelectRowAtIndexPath(*this, p);
    if (!target || !hasRow(*target))
        return true;
    // Single selection deselects every other row first, telling the delegate about each one.
    if (!allowsMultipleSelection) {
        const auto previous = selected_;
        for (const IndexPath& old : previous) {
            if (old == *target)
                continue;
            deselectRowAtIndexPath(old, false);
            if (delegate_ != nullptr)
                delegate_->didDeselectRowAtIndexPath(*this, old);
        }
    }
    selected_.insert(*target);
    if (auto c = cellForRowAtIndexPath(*target))
        c->setSelected(true);
    if (delegate_ != nullptr)
        delegate_->didSelectRowAtIndexPath(*this, *target);
    return true;
}

// Programmatic selection makes no delegate calls. A null path clears every selection;
// single-selection mode clears the previous selection before selecting.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                     ScrollPosition position) {
    if (!allowsMultipleSelection || !indexPath) {
        for (const IndexPath& old : std::set<IndexPath>(selected_))
            deselectRowAtIndexPath(old, false);
    }
    if (!indexPath || !hasRow(*indexPath))
        return;
    selected_.insert(*indexPath);
    if (auto c = cellForRowAtIndexPath(*indexPath))
        c->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto c = cellForRowAtIndexPath(indexPath))
        c->setSelected(false, animated);
}

// With several rows selected, gives the lowest index path.
std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty())
        return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return std::vector<IndexPath>(selected_.begin(), selected_.end());
}

// Only asks the data source to commit the delete; the table changes only if the data source then
// deletes rows.
bool TableView::swipeToDeleteRowAtIndexPath(IndexPath indexPath) {
    if (dataSource_ == nullptr || !hasRow(indexPath) || !isVisible())
        return false;
    if (!dataSource_->canEditRowAtIndexPath(*this, indexPath))
        return false;
    auto keep = sharedView();
    dataSource_->commitEditingStyle(*this, TableViewDataSource::EditingStyle::Delete, indexPath);
    return true;
}

// Row y 500 and height 44 in a 600-high table: Top gives 500, Middle gives 222, and Bottom gives
// -56, which the clamp raises to the minimum offset.
void TableView::scrollToRowAtIndexPath(IndexPath indexPath, ScrollPosition position, bool animated) {
    if (!hasRow(indexPath))
        return;
    const Rect row = rectForRowAtIndexPath(indexPath);
    const double visible = bounds().height();
    double y = contentOffset().y;
    switch (position) {
        case ScrollPosition::Top:
            y = row.y();
            break;
        case ScrollPosition::Middle:
            y = row.midY() - visible / 2;
            break;
        case ScrollPosition::Bottom:
            y = row.maxY() - visible;
            break;
        case ScrollPosition::None:
            scrollRectToVisible(row, animated);
            return;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(Point{contentOffset().x, y}, animated);
}

// Marks the row hidden, so `rowsInView` leaves it out until `scrollRowIntoView` clears the mark. A
// shown cell is recycled and the views rearranged.
void TableView::scrollRowOutOfView(IndexPath indexPath) {
    if (!hasRow(indexPath))
        return;
    offScreen_.insert(indexPath);
    auto it = cells_.shown().find(indexPath);
    if (it == cells_.shown().end())
        return;
    auto cell = it->second;
    cells_.shown().erase(it);
    recycle(cell, indexPath);
    arrange();
}

void TableView::scrollRowIntoView(IndexPath indexPath) {
    if (!hasRow(indexPath) || offScreen_.erase(indexPath) == 0)
        return;
    showRowsInView();
}

// A pending reload replaces the whole layout pass, since `reloadData` positions, fills and
// arranges by itself.
void TableView::layoutSubviews() {
    if (needsReload_ && dataSource_ != nullptr) {
        reloadData();
        return;
    }
    computePositions();
    arrange();
    showRowsInView();
}

std::string TableView::describe() const {
    std::string out = className();
    out += " sections=" + std::to_string(numberOfSections());
    return out;
}

}  // namespace platform::ui
