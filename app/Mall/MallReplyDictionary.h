#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vomo {

/// The dictionary of a passed mall reply that a request hands its caller in place of the reply (the
/// cart's `cart`, an order's `orderData`), carrying the reply's own `code`.
class MallReplyDictionary {
  public:
    /// A copy of the reply's dictionary `key` (an empty one when absent) with `code` set to the reply's:
    /// none when the reply has none, whatever the copy carried.
    static nlohmann::json withCode(const nlohmann::json& reply, const char* key);
};

}  // namespace vomo
