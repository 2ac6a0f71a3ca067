/*
 * Supplies the default height answers for table delegates: rows take the table's own rowHeight,
 * and headers and footers return TableView::kAutomaticDimension.
 */
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

namespace platform::ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return table.rowHeight;
}

double TableViewDelegate::heightForHeaderInSection(TableView&, long) {
    return TableView::kAutomaticDimension;
}

double TableViewDelegate::heightForFooterInSection(TableView&, long) {
    return TableView::kAutomaticDimension;
}

}  // namespace platform::ui
