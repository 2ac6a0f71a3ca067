/*
 * Recognises the throttling error by finding "603" anywhere in its text and shows the shared
 * notice for it. No error at all is not too frequent.
 */
#include "app/Common/TooFrequentAlert.h"

#include "app/Common/TipAlert.h"

namespace vomo {

bool TooFrequentAlert::isTooFrequent(const std::optional<platform::foundation::Error>& error) {
    return error && error->localizedDescription().find("603") != std::string::npos;
}

bool TooFrequentAlert::showIfTooFrequent(const std::optional<platform::foundation::Error>& error) {
    if (!isTooFrequent(error)) {
        return false;
    }
    TipAlert::show("抱歉，操作过频繁，请稍后再试");
    return true;
}

}  // namespace vomo
