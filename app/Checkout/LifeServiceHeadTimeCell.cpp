/*
 * Makes the head row titled "服务时间" over the option picker's time-slot section and registers a
 * factory that makes it on dequeue.
 */
#include "app/Checkout/LifeServiceHeadTimeCell.h"

#include "platform/ui/TableView.h"

namespace vomo {

LifeServiceHeadTimeCell::LifeServiceHeadTimeCell() : OptionHeadCell(kReuseIdentifier, "服务时间") {}

void LifeServiceHeadTimeCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<LifeServiceHeadTimeCell>(); });
}

}  // namespace vomo
