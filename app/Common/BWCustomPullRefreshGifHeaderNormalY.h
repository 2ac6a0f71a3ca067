#pragma once

#include <memory>
#include <string>

#include "app/Common/BWCustomPullRefreshGifHeader.h"

namespace vomo {

/// The header the list screens put over their tables, made with the screen as refreshing target and its
/// `refreshData` as action. It sits where its parent puts it. Owned by the list it is installed on.
class BWCustomPullRefreshGifHeaderNormalY : public BWCustomPullRefreshGifHeader {
  public:
    static std::shared_ptr<BWCustomPullRefreshGifHeaderNormalY> headerWithRefreshingTarget(
        const void* target, std::string actionName, Action action);
    BWCustomPullRefreshGifHeaderNormalY(const void* target, std::string actionName, Action action);

    std::string className() const override { return "BWCustomPullRefreshGifHeaderNormalY"; }

  protected:
    void placeSubviews() override;
};

}  // namespace vomo
