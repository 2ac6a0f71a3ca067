/*
 * Adds only the shared-pointer factory; everything else lives in the header.
 */
#include "app/Common/LPPLabel.h"

namespace vomo {

std::shared_ptr<LPPLabel> LPPLabel::create(const platform::ui::Rect& frame) {
    return std::make_shared<LPPLabel>(frame);
}

}  // namespace vomo
