#pragma once

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// Hears the "进店逛逛" button of a `QKO2OShopCollectVCCellMore`, with the touch, from which the owner
/// finds the section and so the shop.
class QKO2OShopCollectVCCellMoreDelegate {
  public:
    virtual ~QKO2OShopCollectVCCellMoreDelegate() = default;
    virtual void shopCollectVCCellMoreBtnClick(platform::ui::Button& /*sender*/,
                                               const platform::ui::TouchEvent& /*event*/) {}
};

}  // namespace vomo
