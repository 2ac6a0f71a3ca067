/*
 * Builds the layout the two tabbed lists share in one call. install places the tab strip, offsets
 * the table under it, orders the overlapping views and hooks the refresh and load-more callbacks
 * to the table. endRefreshing is called when a load ends, to stop whichever spinner started it.
 */
#include "app/Order/OrderTabList.h"

#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/SimpleTab.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace ui = platform::ui;

std::shared_ptr<SimpleTab> OrderTabList::install(ui::View& root, ui::TableView& table, ui::View& errorView,
                                                 SimpleTabDataSource& source, SimpleTabDelegate& delegate,
                                                 const void* target, std::function<void()> refresh,
                                                 std::function<void()> more) {
    // The strip spans the root's current width at y 64 and is 44 high; the flexible width keeps it
    // spanning on rotation.
    auto tab = SimpleTab::create(ui::Rect{0, kTabTop, root.bounds().size.width, kTabHeight});
    tab->autoresizingMask = ui::View::FlexibleWidth;
    tab->setDataSource(&source);
    tab->setDelegate(&delegate);
    root.addSubview(tab);
    // Insetting content and indicators by the strip's height starts the first row under the strip.
    table.contentInset.top = kTabHeight;
    table.scrollIndicatorInsets.top = kTabHeight;
    // The error view goes above the table first, then the strip above both, so the strip stays
    // tappable while the error view covers the list.
    root.bringSubviewToFront(&errorView);
    root.bringSubviewToFront(tab.get());

    ui::RefreshHeader::install(table, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                          target, "refreshData", std::move(refresh)));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(target, "loadMore", std::move(more));
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(table, footer);
    return tab;
}

void OrderTabList::endRefreshing(ui::TableView& table) {
    ui::RefreshComponent::endRefreshingIn(table);
}

}  // namespace vomo
