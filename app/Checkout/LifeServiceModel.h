#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Checkout/SupportDeliverType.h"
#include "app/Checkout/SupportPayType.h"
#include "app/Checkout/SupportServiceTime.h"

namespace vomo {

/// What the back end offers for one pending order: its pay types, and the delivery types (ordinary shop) or
/// the service dates with their slots (life-service shop). The order confirmation keeps one for as long as
/// it lives and rebuilds it from every load of the order; the option picker reads it.
class LifeServiceModel {
  public:
    bool isLifeService = false;
    std::optional<std::string> supportInvoice;
    std::vector<std::shared_ptr<SupportPayType>> supportPayTypeArr;
    std::vector<std::shared_ptr<SupportServiceTime>> supportServiceTimeArr;
    std::vector<std::shared_ptr<SupportDeliverType>> supportDeliverTypeArr;

    /// Rebuilds the options from the "obj" of an order reply. The pay types and the list of the shop's own
    /// kind (dates for a life-service shop, delivery types otherwise, as "outletInfo" says) are replaced;
    /// the other kind's list is left as it was.
    void setOptionsFromOrder(const nlohmann::json& obj);
};

}  // namespace vomo
