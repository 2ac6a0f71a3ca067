/*
 * Declares what a collection asks of and tells its delegate, with every method defaulted. By
 * default selection is allowed and the notifications do nothing. Each layout question answers
 * nullopt, which the collection replaces with the flow layout's own value.
 */
#pragma once

#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;
struct CollectionViewFlowLayout;

/// What a collection asks and tells its delegate, with the flow layout's questions (nullopt: the
/// layout's own value). Not owned by the collection.
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    // Asked only for a tap, not for programmatic selection; false leaves the selection unchanged.
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
    // Called on every reload for every item, after its frame is set and its content laid out.
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}

    // Asked once per item each time the grid is laid out, which happens on every reload, including
    // one caused by a change of the extent across the scroll direction.
    virtual std::optional<Size> layoutSizeForItemAtIndexPath(CollectionView&, const CollectionViewFlowLayout&,
                                                             IndexPath) {
        return std::nullopt;
    }
    // A section's inset replaces the layout's inset as a whole, for its lines and for the room
    // around them.
    virtual std::optional<EdgeInsets> layoutInsetForSectionAtIndex(CollectionView&,
                                                                   const CollectionViewFlowLayout&,
                                                                   long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<double> layoutMinimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                            const CollectionViewFlowLayout&,
                                                                            long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<double> layoutMinimumInteritemSpacingForSectionAtIndex(
        CollectionView&, const CollectionViewFlowLayout&, long /*section*/) {
        return std::nullopt;
    }
};

}  // namespace platform::ui
