#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;
class CollectionViewCell;
class View;

/// Where a collection gets its sections, items and cells. Not owned by the collection.
class CollectionViewDataSource {
  public:
    static constexpr const char* kElementKindSectionHeader = "UICollectionElementKindSectionHeader";
    static constexpr const char* kElementKindSectionFooter = "UICollectionElementKindSectionFooter";

    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView&, long section) = 0;
    /// A null cell is a fault of the data source: the collection logs it and shows an empty cell.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&,
                                                                       IndexPath indexPath) = 0;
    /// A section's header or footer view (`kind` is one of the element kinds above).
    virtual std::shared_ptr<View> viewForSupplementaryElementOfKind(CollectionView&,
                                                                    const std::string& /*kind*/,
                                                                    IndexPath /*indexPath*/) {
        return nullptr;
    }
};

}  // namespace platform::ui
