/*
 * Splits the list at each comma in turn and compares every whole part with the code, stopping at a
 * match or after the last part.
 */
#include "app/Checkout/PayTypeCodeList.h"

namespace vomo {

bool PayTypeCodeList::holds(std::string_view list, std::string_view code) {
    if (list.empty()) {
        return false;
    }
    while (true) {
        const auto comma = list.find(',');
        if (list.substr(0, comma) == code) {
            return true;
        }
        if (comma == std::string_view::npos) {
            return false;
        }
        // Drops the checked part and its comma, e.g. "4,2" leaves "2".
        list.remove_prefix(comma + 1);
    }
}

}  // namespace vomo
