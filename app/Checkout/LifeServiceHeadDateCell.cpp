/*
 * Makes the head row titled "服务日期" over the option picker's date section and registers a factory
 * that makes it on dequeue.
 */
#include "app/Checkout/LifeServiceHeadDateCell.h"

#include "platform/ui/TableView.h"

namespace vomo {

LifeServiceHeadDateCell::LifeServiceHeadDateCell() : OptionHeadCell(kReuseIdentifier, "服务日期") {}

void LifeServiceHeadDateCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<LifeServiceHeadDateCell>(); });
}

}  // namespace vomo
