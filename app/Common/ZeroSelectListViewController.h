#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class ZeroSelectListItem;

/// A small pop-up menu near the top right corner, under the navigation bar: rows of an icon and a white
/// title over a dimmed (or clear) backdrop. A tap on a row closes the menu and hands the row's index to
/// `clickBlock`; a tap outside the panel closes it with a shrink and reports nothing. The screen that
/// shows it presents it (and so owns it until it is dismissed) and is itself held weakly.
///
/// Calling order: `initWithItems`, then `alphaComponent` (optional), `showListViewControl` and
/// `clickBlock`, then `show`.
class ZeroSelectListViewController : public platform::ui::ViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public platform::ui::GestureRecognizerDelegate {
  public:
    static std::shared_ptr<ZeroSelectListViewController> initWithItems(
        std::vector<std::shared_ptr<ZeroSelectListItem>> items);
    ZeroSelectListViewController() = default;
    ~ZeroSelectListViewController() override;

    std::shared_ptr<platform::ui::View> selectListView;
    std::shared_ptr<platform::ui::TableView> selectListTableView;
    std::vector<std::shared_ptr<ZeroSelectListItem>> items;
    std::weak_ptr<platform::ui::ViewController> showListViewControl;
    std::function<void(long index)> clickBlock;
    double alphaComponent = 0.25;

    /// Presents the menu over `showListViewControl` (nothing when that screen is gone).
    void show();
    /// The backdrop tap: closes with the shrink.
    void dismiss();
    void dismissWithAnimate(bool animate);
    /// Moves the view's anchor point without moving the view on screen.
    static void setAnchorPoint(platform::ui::Point anchorPoint, platform::ui::View& view);

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override { return 40; }
    void willDisplayCell(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                         platform::ui::IndexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;
    bool shouldReceiveTouch(platform::ui::GestureRecognizer&, platform::ui::View& touchedView) override;

  protected:
    void viewDidLoad() override;
};

}  // namespace vomo
