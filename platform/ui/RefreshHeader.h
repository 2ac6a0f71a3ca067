#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/RefreshComponent.h"

namespace platform::ui {

/// The pull-to-refresh header: it sits just above the content (y = −height). Dragging the content down
/// pulls it into view; pulled past its whole height it is "pulling", and let go there it refreshes: it
/// stays in view (the top inset grows by its height) and sends its action. `endRefreshing` puts it away.
/// While it refreshes, a load-more footer on the same scroll view leaves its no-more-data state.
class RefreshHeader : public RefreshComponent {
  public:
    static constexpr double kHeight = 54;

    static std::shared_ptr<RefreshHeader> headerWithRefreshingTarget(const void* target,
                                                                     std::string actionName, Action action);
    /// Installs `header` on `scrollView` (replacing a header it had) and returns it.
    static std::shared_ptr<RefreshHeader> install(ScrollView& scrollView,
                                                  std::shared_ptr<RefreshHeader> header);
    /// The header installed on `scrollView`, or null.
    static std::shared_ptr<RefreshHeader> headerOf(ScrollView& scrollView);

    RefreshHeader(const void* target, std::string actionName, Action action);

    const std::shared_ptr<Label>& lastUpdatedTimeLabel() const { return lastUpdatedTimeLabel_; }
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }
    void setState(RefreshState state) override;

    /// Test and driver hook: the shopper pulls the list down past the header and lets go. Does nothing
    /// while refreshing or hidden. Without a scroll view it begins refreshing at once.
    void pullDown();

    std::string className() const override { return "RefreshHeader"; }

  protected:
    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(ScrollView& scrollView) override;
    void willBeginRefreshing() override;
    void didEndRefreshing() override;

  private:
    std::shared_ptr<Label> lastUpdatedTimeLabel_;
    std::shared_ptr<Label> stateLabel_;
};

}  // namespace platform::ui
