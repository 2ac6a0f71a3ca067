#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class SimpleTab;
class SimpleTabDataSource;
class SimpleTabDelegate;

/// What the order list and the after-sales list lay out alike: the two-tab strip under the navigation bar,
/// the list below it with pull-down refresh and load-more, and the error view between the two, so that an
/// empty tab still leads to the other one.
class OrderTabList {
  public:
    OrderTabList() = delete;

    static constexpr double kTabTop = 64;
    static constexpr double kTabHeight = 44;

    /// Adds the strip to `root` (the screen's view, which holds `table` and `errorView`), insets the list
    /// under it and installs the list's refresh header and load-more footer, named for `target`.
    static std::shared_ptr<SimpleTab> install(platform::ui::View& root, platform::ui::TableView& table,
                                              platform::ui::View& errorView, SimpleTabDataSource& source,
                                              SimpleTabDelegate& delegate, const void* target,
                                              std::function<void()> refresh, std::function<void()> more);

    /// Ends the header's and the footer's spinning, whichever runs.
    static void endRefreshing(platform::ui::TableView& table);
};

}  // namespace vomo
