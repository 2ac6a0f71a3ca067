#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/RefreshComponent.h"

namespace platform::ui {

/// The load-more footer that loads by itself: it sits just below the content (following the content's
/// size as it changes, its state text centred across it), and once
/// `triggerAutomaticallyRefreshPercent` of its height has come into view it refreshes and sends its action,
/// never while hidden, refreshing or out of data. When the content is shorter than the scroll view, a drag
/// up that ends with the content pushed up triggers it instead. Hiding it takes its height back out of the
/// bottom inset; showing it again, or a refresh of the header, clears the no-more-data state.
class RefreshAutoFooter : public RefreshComponent {
  public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<RefreshAutoFooter> footerWithRefreshingTarget(const void* target,
                                                                         std::string actionName,
                                                                         Action action);
    static std::shared_ptr<RefreshAutoFooter> install(ScrollView& scrollView,
                                                      std::shared_ptr<RefreshAutoFooter> footer);
    static std::shared_ptr<RefreshAutoFooter> footerOf(ScrollView& scrollView);

    RefreshAutoFooter(const void* target, std::string actionName, Action action);

    /// The fraction of the footer that must be in view to trigger it (1 unless the app says otherwise).
    double triggerAutomaticallyRefreshPercent = 1.0;
    bool automaticallyRefresh = true;

    void setHidden(bool hidden) override;
    void setState(RefreshState state) override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }

    /// Test and driver hook: scrolls the list so that `fraction` of the footer is in view (the last drag's
    /// resting place). Without a scroll view, the rules are applied to `fraction` directly.
    void scrollFooterIntoView(double fraction);

    std::string className() const override { return "RefreshAutoFooter"; }

  protected:
    void prepare() override;
    void placeSubviews() override;
    void scrollViewContentOffsetDidChange(ScrollView& scrollView) override;
    void scrollViewContentSizeDidChange(ScrollView& scrollView) override;
    bool alphaFollowsPull() const override { return false; }

  private:
    bool mayTrigger() const;
    void applyInset(bool shown);

    std::shared_ptr<Label> stateLabel_;
    bool insetApplied_ = false;
    bool wasDragging_ = false;
    /// Whether the drag under way has pushed the content up.
    bool pushedUp_ = false;
};

}  // namespace platform::ui
