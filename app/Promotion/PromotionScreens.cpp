#include "app/Promotion/PromotionScreens.h"

#include "app/Promotion/O2ONearbyCouponsAlertView.h"

namespace vomo {

void PromotionScreens::registerInterfaceFiles() {
    O2ONearbyCouponsAlertView::registerNib();
}

}  // namespace vomo
