/*
 * Shows the reply's "msg" in an alert with one "确定" button when its "code" is -6 or -7; any other
 * code shows nothing.
 */
#include "app/Shop/AddToCartAlert.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"

namespace vomo {

namespace foundation = platform::foundation;

void AddToCartAlert::alertTipWithResultDic(const nlohmann::json& reply) {
    const auto code = foundation::integerForKey(reply, "code");
    if (code == -6 || code == -7) {
        platform::ui::AlertView::create("温馨提示", foundation::textForKey(reply, "msg"), {}, "确定")->show();
    }
}

}  // namespace vomo
