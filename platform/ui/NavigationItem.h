#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace platform::ui {

class View;

/// What a controller shows in the navigation bar while it is on top of a stack: a title or a title view,
/// the left and right items (fixed spaces included, in order from the bar's edge inwards), the item that
/// stands for it as the back button of the next screen, and whether the back button is hidden. Owned by its
/// controller; the navigation bar that shows it is told of every change so that its views stay current.
class NavigationItem {
  public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    /// The first left item, or null.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const Items& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(Items items);
    /// The first right item, or null.
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const Items& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(Items items);

    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    /// Set by the navigation bar while it shows this item; called after every change.
    void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  private:
    void changed();

    std::string title_;
    std::shared_ptr<View> titleView_;
    Items left_;
    Items right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    std::function<void()> observer_;
};

}  // namespace platform::ui
