#pragma once

#include <memory>
#include <string>

#include "platform/ui/RefreshGifHeader.h"

namespace vomo {

class VORingProgressView;

/// The app's pull-to-refresh header: the animated-image header without its last-updated time, carrying a
/// ring progress view that follows the pull (full while refreshing, empty again at idle). The ring stays
/// hidden, so the shopper sees the animated-image header. Owned by the list it is installed on.
class BWCustomPullRefreshGifHeader : public platform::ui::RefreshGifHeader {
  public:
    static std::shared_ptr<BWCustomPullRefreshGifHeader> headerWithRefreshingTarget(const void* target,
                                                                                    std::string actionName,
                                                                                    Action action);
    BWCustomPullRefreshGifHeader(const void* target, std::string actionName, Action action);

    /// Null until the header is installed on a list.
    const std::shared_ptr<VORingProgressView>& progressView() const { return progressView_; }

    void setState(platform::ui::RefreshState state) override;
    void setPullingPercent(double percent) override;
    std::string className() const override { return "BWCustomPullRefreshGifHeader"; }

  protected:
    void prepare() override;
    void placeSubviews() override;

  private:
    std::shared_ptr<VORingProgressView> progressView_;
};

}  // namespace vomo
