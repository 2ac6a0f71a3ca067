#include "app/Common/TooFrequentAlert.h"

#include "platform/ui/AlertView.h"

namespace vomo {

bool TooFrequentAlert::isTooFrequent(const std::optional<platform::foundation::Error>& error) {
    return error && error->localizedDescription().find("603") != std::string::npos;
}

bool TooFrequentAlert::showIfTooFrequent(const std::optional<platform::foundation::Error>& error) {
    if (!isTooFrequent(error)) {
        return false;
    }
    platform::ui::AlertView::create("温馨提示", "抱歉，操作过频繁，请稍后再试", {}, "确定")->show();
    return true;
}

}  // namespace vomo
