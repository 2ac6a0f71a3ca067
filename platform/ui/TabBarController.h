#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

/// The tab bar at the bottom of the app: it owns one controller per tab and shows the selected one. A tab
/// switch makes the old tab disappear and the new one appear at once (no animation). Each tab's entry
/// (title, images, badge) is its controller's `tabBarItem`.
class TabBarController : public ViewController {
  public:
    static constexpr double kTabBarHeight = 49;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    /// Replaces the tabs. The selection stays at its index when that still exists, else goes to 0.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    long selectedIndex() const { return selected_; }
    /// Selects tab `index`; an index outside the tabs is ignored (logged). The program's selection: the
    /// tab's stack stays as it is.
    void setSelectedIndex(long index);
    /// The shopper's tap on tab `index` of the bar: selects it, or, on the tab already selected, pops its
    /// navigation stack to the root (animated), as the phone's tab bar does. Returns false, doing nothing,
    /// for an index outside the tabs.
    bool tapTabAtIndex(long index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    /// Whether the tab bar lies over `controller`'s view when it shows: a tab's own controller or the first
    /// screen of a tab's navigation stack (a screen pushed onto a tab has the whole screen, as the app's
    /// pushed screens expect).
    bool tabBarCovers(const ViewController& controller) const;

    /// "首页 | [购物车 (2)] | 发现 | 我的": the tabs, the selected one in brackets, badges in parentheses.
    std::string describeTabs() const;

  protected:
    void loadView() override;
    std::vector<ViewController*> shownChildren() const override;
    void prepareToAppear() override;

  private:
    void select(long index);
    void syncViews();

    std::vector<std::shared_ptr<ViewController>> tabs_;
    long selected_ = -1;
};

}  // namespace platform::ui
