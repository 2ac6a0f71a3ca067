#pragma once

#include <string_view>

namespace vomo {

/// A pay-type code list, as a delivery type's `usePayType` and the order options' "usePayType" hold it:
/// one code, or several joined by "," without blanks.
class PayTypeCodeList {
  public:
    PayTypeCodeList() = delete;

    /// Whether `code` is one of the list's codes: the whole list when it holds no ",", else one of the
    /// parts between commas ("4" is in "4,2" but not in "14"). An empty list holds none.
    static bool holds(std::string_view list, std::string_view code);
};

}  // namespace vomo
