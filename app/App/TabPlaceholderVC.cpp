/*
 * A plain tab screen: the constructor titles it with the tab's name and viewDidLoad paints its
 * view white.
 */
#include "app/App/TabPlaceholderVC.h"

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace vomo {

TabPlaceholderVC::TabPlaceholderVC(std::string tabTitle) {
    setTitle(std::move(tabTitle));
}

void TabPlaceholderVC::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::whiteColor());
}

}  // namespace vomo
