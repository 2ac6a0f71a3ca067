/*
 * Reads the reply's "code" as an integer and, for -6 or -7 only, passes its "msg" text to the
 * shared tip alert; every other code shows nothing.
 */
#include "app/Common/AddToCartAlert.h"

#include <nlohmann/json.hpp>

#include "app/Common/TipAlert.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

void AddToCartAlert::alertTipWithResultDic(const nlohmann::json& reply) {
    const auto code = foundation::integerForKey(reply, "code");
    if (code == -6 || code == -7) {
        TipAlert::show(foundation::textForKey(reply, "msg"));
    }
}

}  // namespace vomo
