#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the promotion rows of the shop information page: the tapped row's button and its tag
/// ({"type", "words"}).
class QKO2OSellerHomeInfoVCCell1Delegate {
  public:
    virtual ~QKO2OSellerHomeInfoVCCell1Delegate() = default;
    virtual void sellerHomeInfoVCCell1BtnClick(platform::ui::Button& sender, const nlohmann::json& dic) = 0;
};

}  // namespace vomo
