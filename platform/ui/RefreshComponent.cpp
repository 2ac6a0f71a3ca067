#include "platform/ui/RefreshComponent.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/MainLoop.h"

namespace platform::ui {

namespace {

/// Every strip alive, in the order they were made: a few at a time (one header and one footer per list
/// on screen), where a long list's subviews are thousands of rows. Never destroyed: a strip kept by a
/// static may go at exit after it.
std::vector<RefreshComponent*>& liveRefreshStrips() {
    static auto* const strips = new std::vector<RefreshComponent*>;
    return *strips;
}

}  // namespace

RefreshComponent::RefreshComponent(const void* target, std::string actionName, Action action, double height)
    : View(Rect(0, 0, 0, height)),
      target_(target),
      actionName_(std::move(actionName)),
      action_(std::move(action)) {
    liveRefreshStrips().push_back(this);
}

RefreshComponent::~RefreshComponent() {
    detach();
    std::erase(liveRefreshStrips(), this);
}

void RefreshComponent::setState(RefreshState state) {
    state_ = state;
}

void RefreshComponent::beginRefreshing() {
    if (state_ == RefreshState::Refreshing) {
        return;
    }
    // The state changes first, so that offset changes made while settling in do not begin it again.
    setState(RefreshState::Refreshing);
    willBeginRefreshing();
    setPullingPercent(1);
    foundation::MainLoop::main().post([weak = std::weak_ptr<bool>(alive_), this] {
        if (weak.lock() && state_ == RefreshState::Refreshing && action_) {
            auto keep = sharedView();
            action_();
        }
    });
}

void RefreshComponent::endRefreshing() {
    if (state_ != RefreshState::Refreshing) {
        return;
    }
    setState(RefreshState::Idle);
    didEndRefreshing();
    setPullingPercent(0);
}

void RefreshComponent::endRefreshingIn(ScrollView& scrollView) {
    // The strips first, from the few alive rather than from the list's rows: ending a strip's refreshing
    // lays the scroll view out again, which may change its subviews.
    std::vector<std::shared_ptr<RefreshComponent>> strips;
    for (RefreshComponent* strip : liveRefreshStrips()) {
        if (strip->superview() == &scrollView) {
            if (auto held = std::static_pointer_cast<RefreshComponent>(strip->sharedView()))
                strips.push_back(std::move(held));
        }
    }
    for (const auto& strip : strips) {
        strip->endRefreshing();
    }
}

void RefreshComponent::setPullingPercent(double percent) {
    pullingPercent_ = percent;
    if (automaticallyChangeAlpha && alphaFollowsPull() && state_ != RefreshState::Refreshing) {
        setAlpha(std::clamp(percent, 0.0, 1.0));
    }
}

void RefreshComponent::didMoveToSuperview() {
    detach();
    if (auto* scroll = dynamic_cast<ScrollView*>(superview())) {
        attach(*scroll);
    }
}

void RefreshComponent::attach(ScrollView& scrollView) {
    scrollView_ = &scrollView;
    scrollWeak_ = scrollView.sharedView();
    Rect f = frame();
    f.size.width = scrollView.bounds().width();
    setFrame(f);
    if (!prepared_) {
        prepared_ = true;
        prepare();
    }
    placeSubviews();
    scrollView.addContentOffsetObserver(this, [weak = std::weak_ptr<bool>(alive_), this](ScrollView& view) {
        if (weak.lock() && this->scrollView() == &view) {
            scrollViewContentOffsetDidChange(view);
        }
    });
    scrollView.addContentSizeObserver(this, [weak = std::weak_ptr<bool>(alive_), this](ScrollView& view) {
        if (weak.lock() && this->scrollView() == &view) {
            scrollViewContentSizeDidChange(view);
        }
    });
}

void RefreshComponent::detach() {
    if (ScrollView* scroll = scrollView()) {
        scroll->removeContentOffsetObservers(this);
    }
    scrollView_ = nullptr;
    scrollWeak_.reset();
}

}  // namespace platform::ui
