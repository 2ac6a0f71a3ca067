#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the consult buttons of the shop home's header row: online (tag 10000) and telephone (10001).
class SellerHeaderCellDelegate {
  public:
    virtual ~SellerHeaderCellDelegate() = default;
    virtual void sellerHeaderCellConsultBtnClick(platform::ui::Button& sender) = 0;
    /// Declared for the all-goods button; the row never sends it.
    virtual void sellerHeaderCellAllGoodsBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
