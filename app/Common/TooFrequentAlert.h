#pragma once

#include <optional>

#include "platform/foundation/Error.h"

namespace vomo {

/// The back end answers a shopper who acts too often with an error whose text holds "603"; screens show it
/// as a friendly alert instead of the raw error.
class TooFrequentAlert {
  public:
    static bool isTooFrequent(const std::optional<platform::foundation::Error>& error);
    /// Shows "抱歉，操作过频繁，请稍后再试" under "温馨提示" with "确定" when `error` is that error; returns
    /// whether it did.
    static bool showIfTooFrequent(const std::optional<platform::foundation::Error>& error);
};

}  // namespace vomo
