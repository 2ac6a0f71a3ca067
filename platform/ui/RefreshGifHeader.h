#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshHeader.h"

namespace platform::ui {

/// A pull-to-refresh header that shows a picture sequence beside its texts: while idle or pulling, the
/// frame that matches the pull; while refreshing, the refreshing pictures in turn (their first one
/// stands for the animation here). Subclasses hook `prepare`, `placeSubviews`, `setState` and
/// `setPullingPercent`.
class RefreshGifHeader : public RefreshHeader {
  public:
    static std::shared_ptr<RefreshGifHeader> headerWithRefreshingTarget(const void* target,
                                                                        std::string actionName,
                                                                        Action action);
    RefreshGifHeader(const void* target, std::string actionName, Action action);

    void setImages(std::vector<ImagePtr> images, RefreshState state);
    const std::shared_ptr<ImageView>& gifView() const { return gifView_; }

    void setState(RefreshState state) override;
    void setPullingPercent(double percent) override;
    std::string className() const override { return "RefreshGifHeader"; }

  protected:
    void prepare() override;
    void placeSubviews() override;

  private:
    std::shared_ptr<ImageView> gifView_;
    std::map<RefreshState, std::vector<ImagePtr>> images_;
};

}  // namespace platform::ui
