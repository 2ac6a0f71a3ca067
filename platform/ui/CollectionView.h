#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CellReuse.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

/// A grid of items laid out by a flow layout, asked of a data source and a delegate (neither owned).
///
/// As with tables, every item counts as on screen: `reloadData` asks for every item, keeps the map of
/// shown cells through the reload (`cellForItemAtIndexPath` answers the cell shown before while an item
/// is filled, and `dequeueReusableCellWithReuseIdentifier` hands that cell back when its identifier
/// matches), and pools the cells no longer shown. Reloading sections or items reloads everything.
///
/// `tapItemAtIndexPath` is a shopper's tap (`shouldSelectItemAtIndexPath`, the previous item's
/// deselection with `didDeselectItemAtIndexPath`, then `didSelectItemAtIndexPath`);
/// `selectItemAtIndexPath` and `deselectItemAtIndexPath` are the program's and call no delegate.
class CollectionView : public ScrollView {
  public:
    using CellFactory = CellReuse<CollectionViewCell>::Factory;

    static std::shared_ptr<CollectionView> create(const Rect& frame, const CollectionViewFlowLayout& layout);
    CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout);
    ~CollectionView() override;

    CollectionViewFlowLayout& collectionViewLayout() { return layout_; }
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate);
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::shared_ptr<View> backgroundView;

    void registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    /// A prototype of an interface file: made by `factory`, then told `awakeFromNib`.
    void registerPrototype(const std::string& identifier, CellFactory factory);
    /// The shown cell being refilled, a pooled cell or a new registered one; null (and logged) when the
    /// identifier was never registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               IndexPath indexPath);

    void reloadData();
    void reloadSections(const std::vector<long>& sections);
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfItemsInSection(long section) const;

    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    /// The frame the layout gives an item, in the collection's content coordinates.
    Rect frameForItemAtIndexPath(IndexPath indexPath) const;

    bool tapItemAtIndexPath(IndexPath indexPath);
    void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated);
    void deselectItemAtIndexPath(IndexPath indexPath, bool animated);
    std::vector<IndexPath> indexPathsForSelectedItems() const;

    void layoutSubviews() override;
    std::string className() const override { return "CollectionView"; }

  private:
    struct Section {
        std::vector<Rect> frames;
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        Rect headerFrame;
        Rect footerFrame;
    };
    using CellMap = CellReuse<CollectionViewCell>::CellMap;

    bool hasItem(IndexPath indexPath) const;
    void queryAndLayOut();
    void arrange();
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);

    CollectionViewFlowLayout layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    std::vector<Section> sections_;
    CellReuse<CollectionViewCell> cells_;
    std::set<IndexPath> selected_;
    bool needsReload_ = true;
    double laidOutExtent_ = -1;
};

}  // namespace platform::ui
