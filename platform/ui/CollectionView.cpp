/*
 * Lays out a flow-style grid and keeps one cell per item. `reloadData` is the main path: it clears
 * selection and takes the shown-cell map out of the reuse store. It then has `queryAndLayOut`
 * compute every section's header, item and footer frames and the content size. Next it asks the
 * data source for each item's cell while the old cells are offered back, and pools the leftovers.
 * Finally `arrange` places background, headers, cells and footers as subviews. `layoutSubviews`
 * reloads when a reload is pending or the extent across the scroll direction changed; otherwise it
 * only rearranges.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace platform::ui {

std::shared_ptr<CollectionView> CollectionView::create(const Rect& frame,
                                                       const CollectionViewFlowLayout& layout) {
    return std::make_shared<CollectionView>(frame, layout);
}

CollectionView::CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout)
    : ScrollView(frame), layout_(layout) {}

CollectionView::~CollectionView() = default;

// Only marks a reload; the data source is queried at the next layout pass, and that pass also
// reads whatever delegate is set by then.
void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    needsReload_ = true;
    setNeedsLayout();
}

// Stored twice because the collection delegate is also the scroll view's delegate.
void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void CollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory,
                                                             const std::string& identifier) {
    cells_.registerClass(identifier, std::move(factory));
}

void CollectionView::registerPrototype(const std::string& identifier, CellFactory factory) {
    cells_.registerPrototype(identifier, std::move(factory));
}

// Only a null from the reuse store is logged; the index path is used solely in that message.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, IndexPath indexPath) {
    if (auto cell = cells_.dequeue(identifier))
        return cell;
    foundation::logLine("CollectionView: no cell registered for identifier \"" + identifier + "\" at " +
                        indexPath.describe());
    return nullptr;
}

// Counts come from the laid-out frames, not from the data source, so they reflect the last
// `queryAndLayOut` and are 0 outside range.
long CollectionView::numberOfItemsInSection(long section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].frames.size());
}

bool CollectionView::hasItem(IndexPath p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 &&
           p.row < numberOfItemsInSection(p.section);
}

void CollectionView::queryAndLayOut() {
    sections_.clear();
    if (dataSource_ == nullptr) {
        setContentSize(Size{});
        return;
    }
    const bool vertical = layout_.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical;
    // Along: the direction lines run in (across the screen when scrolling vertically); across: the
    // direction lines stack in.
    const double extent = vertical ? bounds().width() : bounds().height();
    // Negative counts are clamped to zero, and every item count is asked before any size question.
    const long count = std::max(0L, dataSource_->numberOfSectionsInCollectionView(*this));
    sections_.resize(static_cast<std::size_t>(count));
    std::vector<long> items(static_cast<std::size_t>(count));
    for (long s = 0; s < count; ++s) {
        items[static_cast<std::size_t>(s)] = std::max(0L, dataSource_->numberOfItemsInSection(*this, s));
    }
    // Running offset in the stacking direction across all sections; it ends as the content depth.
    double stack = 0;
    for (long s = 0; s < count; ++s) {
        Section& sec = sections_[static_cast<std::size_t>(s)];
        EdgeInsets inset = layout_.sectionInset;
        double lineSpacing = layout_.minimumLineSpacing;
        double itemSpacing = layout_.minimumInteritemSpacing;
        // Each nullopt answer from the delegate keeps the layout's own value.
        if (delegate_ != nullptr) {
            inset = delegate_->layoutInsetForSectionAtIndex(*this, layout_, s).value_or(inset);
            lineSpacing =
                delegate_->layoutMinimumLineSpacingForSectionAtIndex(*this, layout_, s).value_or(lineSpacing);
            itemSpacing = delegate_->layoutMinimumInteritemSpacingForSectionAtIndex(*this, layout_, s)
                              .value_or(itemSpacing);
        }
        const double headerDepth =
            vertical ? layout_.headerReferenceSize.height : layout_.headerReferenceSize.width;
        const double footerDepth =
            vertical ? layout_.footerReferenceSize.height : layout_.footerReferenceSize.width;
        // Header and footer span the full extent and ignore the section inset; a zero depth still
        // records a zero-size frame.
        sec.headerFrame =
            vertical ? Rect(0, stack, extent, headerDepth) : Rect(stack, 0, headerDepth, extent);
        stack += headerDepth;
        const double lineStart = vertical ? inset.left : inset.top;
        const double lineEnd = extent - (vertical ? inset.right : inset.bottom);
        // The inset's leading edge is added after the header, so the first line starts past header
        // plus inset.
        stack += vertical ? inset.top : inset.left;
        double along = lineStart;
        double lineDepth = 0;
        // Lets the first item of each line be placed even when it is longer than the room between
        // `lineStart` and `lineEnd`, instead of wrapping first and leaving an empty line.
        bool lineEmpty = true;
        for (long i = 0; i < items[static_cast<std::size_t>(s)]; ++i) {
            Size size = layout_.itemSize;
            if (delegate_ != nullptr) {
                size =
                    delegate_->layoutSizeForItemAtIndexPath(*this, layout_, IndexPath{s, i}).value_or(size);
            }
            const double length = vertical ? size.width : size.height;
            const double depth = vertical ? size.height : size.width;
            // Example: width 320, no inset, items 100 wide, spacing 10. Items start at 0, 110 and
            // 220 (220+100=320 fits, and the 1e-9 absorbs rounding). The fourth would end at 430,
            // so `along` returns to 0 and `stack` grows by the line's deepest item plus the line
            // spacing.
            if (!lineEmpty && along + length > lineEnd + 1e-9) {
                stack += lineDepth + lineSpacing;
                along = lineStart;
                lineDepth = 0;
            }
            sec.frames.push_back(vertical ? Rect(along, stack, size.width, size.height)
                                          : Rect(stack, along, size.width, size.height));
            // Spacing follows every item, even the last of a line; only the next item's end is
            // tested, so this never shifts a placed item.
            along += length + itemSpacing;
            lineDepth = std::max(lineDepth, depth);
            lineEmpty = false;
        }
        // The last line's depth is added here because the loop adds depth only on a wrap; a
        // section with no items is just header, insets and footer.
        stack += lineDepth + (vertical ? inset.bottom : inset.right);
        sec.footerFrame =
            vertical ? Rect(0, stack, extent, footerDepth) : Rect(stack, 0, footerDepth, extent);
        stack += footerDepth;
        // Asked only for a nonzero depth, always with index path {s, 0} even when the section is
        // empty; a null answer leaves no view.
        if (headerDepth > 0) {
            sec.header = dataSource_->viewForSupplementaryElementOfKind(
                *this, CollectionViewDataSource::kElementKindSectionHeader, IndexPath{s, 0});
        }
        if (footerDepth > 0) {
            sec.footer = dataSource_->viewForSupplementaryElementOfKind(
                *this, CollectionViewDataSource::kElementKindSectionFooter, IndexPath{s, 0});
        }
    }
    // The across size is always the visible extent, so only the stacking direction scrolls.
    setContentSize(vertical ? Size{extent, stack} : Size{stack, extent});
}

// A cell still in the shown map was handed back for some item during the fill, so it is not
// pooled; any other cell is unselected before pooling.
void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    if (cells_.isShown(cell))
        return;
    cell->setSelected(false);
    cells_.retire(cell, *this);
}

void CollectionView::reloadData() {
    // Holds a shared reference to this view through the reload, while data source and delegate
    // callbacks run.
    auto keep = sharedView();
    needsReload_ = false;
    // Recording the extent here stops the next `layoutSubviews` from reloading again when the size
    // is unchanged.
    laidOutExtent_ = layout_.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical
                         ? bounds().width()
                         : bounds().height();
    selected_.clear();
    // The old shown cells are taken out and unselected, matching the cleared `selected_`, then
    // handed to `beginFill` so dequeueing during the fill can return them.
    CellMap before = std::exchange(cells_.shown(), {});
    for (auto& [p, cell] : before)
        cell->setSelected(false);
    queryAndLayOut();
    cells_.beginFill(std::move(before));
    // The data source is checked on each pass, so the loop stops if a callback sets it to null.
    for (long s = 0; s < numberOfSections() && dataSource_ != nullptr; ++s) {
        for (long i = 0; i < numberOfItemsInSection(s); ++i) {
            const IndexPath p{s, i};
            auto cell = cells_.ask(p, [&] { return dataSource_->cellForItemAtIndexPath(*this, p); });
            if (!cell) {
                foundation::logLine("CollectionView: the data source gave no cell for " + p.describe());
                // A null cell is replaced with an empty one so that every item still has a cell.
                cell = CollectionViewCell::create(std::string());
            }
            cells_.show(p, cell);
            // The frame is set before `layoutIfNeeded`, so the cell lays out at its final size,
            // and before `willDisplayCell`.
            cell->setFrame(frameForItemAtIndexPath(p));
            if (cell->superview() != this)
                addSubview(cell);
            cell->layoutIfNeeded();
            if (delegate_ != nullptr)
                delegate_->willDisplayCell(*this, *cell, p);
        }
    }
    // Old cells that no item asked for come back from `endFill` and are pooled.
    for (auto& [p, cell] : cells_.endFill())
        recycle(cell);
    arrange();
}

// Both partial reloads ignore their arguments and rebuild everything.
void CollectionView::reloadSections(const std::vector<long>&) {
    reloadData();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>&) {
    reloadData();
}

// Builds the wanted list back to front: background, then per section the header, cells and footer.
// `place` makes these the subviews. Items without a cell are skipped.
void CollectionView::arrange() {
    std::vector<std::shared_ptr<View>> wanted;
    if (backgroundView) {
        backgroundView->setFrame(Rect(Point{}, bounds().size));
        wanted.push_back(backgroundView);
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        Section& sec = sections_[s];
        if (sec.header) {
            sec.header->setFrame(sec.headerFrame);
            wanted.push_back(sec.header);
        }
        for (std::size_t i = 0; i < sec.frames.size(); ++i) {
            auto cell = cells_.cellAt(IndexPath{static_cast<long>(s), static_cast<long>(i)});
            if (!cell)
                continue;
            cell->setFrame(sec.frames[i]);
            wanted.push_back(cell);
        }
        if (sec.footer) {
            sec.footer->setFrame(sec.footerFrame);
            wanted.push_back(sec.footer);
        }
    }
    cells_.place(*this, std::move(wanted));
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const {
    return cells_.cellAt(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

// Scans every frame in order and returns the first that contains the point, which is in content
// coordinates like the frames.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (std::size_t i = 0; i < sections_[s].frames.size(); ++i) {
            if (sections_[s].frames[i].contains(point))
                return IndexPath{static_cast<long>(s), static_cast<long>(i)};
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    return cells_.visibleCells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return cells_.visibleIndexPaths();
}

// Out-of-range paths give an empty Rect.
Rect CollectionView::frameForItemAtIndexPath(IndexPath p) const {
    if (!hasItem(p))
        return Rect();
    return sections_[static_cast<std::size_t>(p.section)].frames[static_cast<std::size_t>(p.row)];
}

// Not shared with the table's tap: a collection asks `shouldSelectItemAtIndexPath` and has no highlight or
// will-select step.
bool CollectionView::tapItemAtIndexPath(IndexPath p) {
    // Checks run in this order: the collection's flags, visibility and range, then the cell's
    // interaction flag, then the delegate. Any refusal returns false with selection unchanged.
    if (!allowsSelection || !userInteractionEnabled || !isVisible() || !hasItem(p))
        return false;
    auto keep = sharedView();
    auto cell = cellForItemAtIndexPath(p);
    if (cell && !cell->userInteractionEnabled)
        return false;
    if (delegate_ != nullptr && !delegate_->shouldSelectItemAtIndexPath(*this, p))
        return false;
    // With multiple selection, tapping a selected item toggles it off and reports a deselection
    // instead of a selection.
    if (allowsMultipleSelection && selected_.count(p) != 0) {
        deselectItemAtIndexPath(p, false);
        if (delegate_ != nullptr)
            delegate_->didDeselectItemAtIndexPath(*this, p);
        return true;
    }
    if (!allowsMultipleSelection) {
        // Iterates a copy because deselecting erases from `selected_`. The tapped item is skipped,
        // so tapping it again keeps it selected and reports only a selection.
        for (const IndexPath& old : std::set<IndexPath>(selected_)) {
            if (old == p)
                continue;
            deselectItemAtIndexPath(old, false);
            if (delegate_ != nullptr)
                delegate_->didDeselectItemAtIndexPath(*this, old);
        }
    }
    selected_.insert(p);
    if (cell)
        cell->setSelected(true);
    if (delegate_ != nullptr)
        delegate_->didSelectItemAtIndexPath(*this, p);
    return true;
}

// Without multiple selection, or with nullopt, every selection is cleared first; a path out of
// range then only clears.
void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool) {
    if (!allowsMultipleSelection || !indexPath) {
        for (const IndexPath& old : std::set<IndexPath>(selected_))
            deselectItemAtIndexPath(old, false);
    }
    if (!indexPath || !hasItem(*indexPath))
        return;
    selected_.insert(*indexPath);
    if (auto c = cellForItemAtIndexPath(*indexPath))
        c->setSelected(true);
}

// Erasing a path that is not selected leaves `selected_` unchanged, but a shown cell there is
// still set unselected.
void CollectionView::deselectItemAtIndexPath(IndexPath indexPath, bool) {
    selected_.erase(indexPath);
    if (auto c = cellForItemAtIndexPath(indexPath))
        c->setSelected(false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return std::vector<IndexPath>(selected_.begin(), selected_.end());
}

void CollectionView::layoutSubviews() {
    const bool vertical = layout_.scrollDirection == CollectionViewFlowLayout::ScrollDirection::Vertical;
    const double extent = vertical ? bounds().width() : bounds().height();
    // A new width (or height) moves every item, so the grid is laid out and filled again.
    if ((needsReload_ || extent != laidOutExtent_) && dataSource_ != nullptr) {
        laidOutExtent_ = extent;
        reloadData();
        return;
    }
    // With no data source, or nothing changed, only positions are reapplied; a pending reload
    // waits until a data source exists.
    arrange();
}

}  // namespace platform::ui
