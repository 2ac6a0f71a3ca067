#pragma once

#include <memory>

namespace platform::ui {
class Button;
}

namespace vomo {

class MerchantModel;

/// Hears the buttons of the shop information block, told apart by tag: 3000 online consult, 3001 phone
/// consult, 3004 business licence; with the shop the block shows (null before one was set).
class QKO2OSellerHomeInfoVCCell2Delegate {
  public:
    virtual ~QKO2OSellerHomeInfoVCCell2Delegate() = default;
    virtual void sellerHomeInfoVCCell2BtnClick(platform::ui::Button& sender,
                                               const std::shared_ptr<MerchantModel>& model) = 0;
};

}  // namespace vomo
