#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform::ui {

class TableView;
class TableViewCell;
class View;

/// What a table asks and tells its delegate, besides the scroll calls. Heights default to the table's
/// own (`rowHeight`; for headers and footers `TableView::kAutomaticDimension`, which means the section
/// height when the section has a title or view and none otherwise). Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual double heightForRowAtIndexPath(TableView&, IndexPath);
    virtual double heightForHeaderInSection(TableView&, long section);
    virtual double heightForFooterInSection(TableView&, long section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
    /// The row to select instead of the tapped one, or nullopt to select none.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
};

}  // namespace platform::ui
