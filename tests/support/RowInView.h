#pragma once

#include <algorithm>
#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vomo::test {

/// The cell of row `indexPath` after the table scrolled the least that shows the row whole (or its top
/// when it is taller than the table), as a shopper's scroll brings it in: a table builds only the rows in
/// view, so a test that reads a row further down scrolls to it first. The scroll comes to rest without a
/// drag, so a list's load-more footer does not fire on the way. Null when the row does not exist.
inline std::shared_ptr<platform::ui::TableViewCell> rowInView(platform::ui::TableView& table,
                                                              platform::ui::IndexPath indexPath) {
    if (indexPath.section < 0 || indexPath.section >= table.numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= table.numberOfRowsInSection(indexPath.section))
        return nullptr;
    table.layoutIfNeeded();
    const platform::ui::Rect row = table.rectForRowAtIndexPath(indexPath);
    const platform::ui::Rect shown = table.bounds();
    const double clearBottom = shown.maxY() - table.contentInset.bottom;
    double y = shown.minY();
    if (row.maxY() > clearBottom)
        y += row.maxY() - clearBottom;
    if (row.minY() < y + table.contentInset.top)
        y = row.minY() - table.contentInset.top;
    y = std::clamp(y, table.minimumContentOffset().y,
                   std::max(table.minimumContentOffset().y, table.maximumContentOffset().y));
    if (y != shown.minY())
        table.setContentOffset(platform::ui::Point{shown.minX(), y});
    table.layoutIfNeeded();
    return table.cellForRowAtIndexPath(indexPath);
}

}  // namespace vomo::test
