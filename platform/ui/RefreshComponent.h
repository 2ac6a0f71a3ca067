#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

/// The common part of the pull-to-refresh header and the load-more footer: a strip placed at an edge of a
/// scroll view's content, which follows the scroll view's offset and, when pulled far enough, enters the
/// refreshing state and sends its action (on the next turn of the main loop, as the strip settles first).
///
/// Made with a target and an action; installed on a scroll view, which then owns it as a subview. The
/// strip holds the scroll view weakly (it must be held by a shared pointer) and stops watching it when it
/// leaves it or goes.
class RefreshComponent : public View {
  public:
    using Action = std::function<void()>;

    ~RefreshComponent() override;

    RefreshState state() const { return state_; }
    /// Moves to `state`; subclasses extend what each state does (call the parent first).
    virtual void setState(RefreshState state);
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();
    /// Back to idle; harmless when not refreshing.
    virtual void endRefreshing();
    /// Ends the refreshing of every strip installed on `scrollView` (its header and its footer): what a
    /// list does when a load it started has answered, whichever strip started it.
    static void endRefreshingIn(ScrollView& scrollView);

    /// How far the strip has been pulled into view, 0 to 1 and beyond.
    double pullingPercent() const { return pullingPercent_; }
    virtual void setPullingPercent(double percent);
    /// When on, the strip's alpha follows the pull.
    bool automaticallyChangeAlpha = false;

    const void* refreshingTarget() const { return target_; }
    const std::string& refreshingActionName() const { return actionName_; }

    /// The scroll view it is installed on; null when none, or once that scroll view is going.
    ScrollView* scrollView() const { return scrollWeak_.expired() ? nullptr : scrollView_; }

  protected:
    RefreshComponent(const void* target, std::string actionName, Action action, double height);

    /// Builds the strip's subviews; runs once, when it is installed.
    virtual void prepare() {}
    /// Places the strip and its subviews; runs when installed and on every layout pass.
    virtual void placeSubviews() {}
    virtual void scrollViewContentOffsetDidChange(ScrollView& scrollView) = 0;
    /// The content's size changed (the footer keeps to the content's end).
    virtual void scrollViewContentSizeDidChange(ScrollView& /*scrollView*/) {}
    /// What entering the refreshing state does to the scroll view's insets, and leaving it undoes.
    virtual void willBeginRefreshing() {}
    virtual void didEndRefreshing() {}
    /// Whether the strip's alpha follows the pulling percent (the footer's follows what is in view).
    virtual bool alphaFollowsPull() const { return true; }

    void attach(ScrollView& scrollView);

  public:
    void layoutSubviews() override { placeSubviews(); }
    void didMoveToSuperview() override;

  private:
    void detach();

    const void* target_;
    std::string actionName_;
    Action action_;
    RefreshState state_ = RefreshState::Idle;
    double pullingPercent_ = 0;
    ScrollView* scrollView_ = nullptr;
    /// Tells whether `scrollView_` still lives: a scroll view frees its subviews while it is destroyed.
    std::weak_ptr<View> scrollWeak_;
    bool prepared_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
