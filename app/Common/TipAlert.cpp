/*
 * Puts up a titled alert with one confirm button and no delegate.
 */
#include "app/Common/TipAlert.h"

#include "platform/ui/AlertView.h"

namespace vomo {

void TipAlert::show(const std::string& message) {
    platform::ui::AlertView::create("温馨提示", message, {}, "确定")->show();
}

}  // namespace vomo
