/*
 * Parses the "obj" of an order reply into the options the back end offers. `setOptionsFromOrder`
 * reads "outletInfo" to decide the shop's kind and then rebuilds the service dates with their
 * slots or the delivery types. It rebuilds the pay types in every case. The helper `groupRecords`
 * maps each object in a group's "data" to a record that carries the group's "title".
 */
#include "app/Checkout/LifeServiceModel.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/Models/MerchantModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

using platform::foundation::arrayForKey;
using platform::foundation::dictionaryForKey;
using platform::foundation::sharedObjectWithKeyValues;
using platform::foundation::stringForKey;

/// Each dictionary of `group`'s "data" mapped to a record that carries the group's "title".
template <class Record>
std::vector<std::shared_ptr<Record>> groupRecords(const nlohmann::json& group) {
    // Elements that are not objects are skipped, so the result can be shorter than "data"; a
    // missing group or array gives an empty list.
    std::vector<std::shared_ptr<Record>> records;
    const auto title = stringForKey(group, "title");
    for (const auto& element : arrayForKey(group, "data")) {
        if (!element.is_object()) {
            continue;
        }
        auto record = sharedObjectWithKeyValues<Record>(element);
        // Every record of the group gets the same title, copied from the group, possibly absent.
        record->title = title;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

void LifeServiceModel::setOptionsFromOrder(const nlohmann::json& obj) {
    // A missing "outletInfo" parses to a default shop, which then takes the delivery-type branch
    // unless its parsed flag says otherwise.
    const auto shop =
        platform::foundation::objectWithKeyValues<MerchantModel>(dictionaryForKey(obj, "outletInfo"));
    if (shop.isLifeService) {
        const nlohmann::json& group = dictionaryForKey(obj, "supportServiceTime");
        const auto title = stringForKey(group, "title");
        // Cleared before the refill, so a reload never appends to the old dates.
        supportServiceTimeArr.clear();
        for (const auto& element : arrayForKey(group, "data")) {
            if (!element.is_object()) {
                continue;
            }
            auto date = sharedObjectWithKeyValues<SupportServiceTime>(element);
            // The picker finds a date by its place in the list, so a skipped element leaves no gap.
            date->selectInt = static_cast<std::int64_t>(supportServiceTimeArr.size());
            date->serviceTimeItemArr =
                platform::foundation::sharedObjectArrayWithKeyValuesArray<ServiceTimeItem>(
                    arrayForKey(element, "serviceTimeItem"));
            date->title = title;
            supportServiceTimeArr.push_back(std::move(date));
        }
    } else {
        supportDeliverTypeArr = groupRecords<SupportDeliverType>(dictionaryForKey(obj, "supportDeliverType"));
    }
    // The pay types are replaced on every call, whatever the shop's kind.
    supportPayTypeArr = groupRecords<SupportPayType>(dictionaryForKey(obj, "supportPayType"));
    // Set last, so the flag matches the list that was just rebuilt.
    isLifeService = shop.isLifeService;
}

}  // namespace vomo
