/*
 * Builds a 40-point unselectable head row whose only view is a fixed title label, and lets a table
 * make it for its reuse identifier.
 */
#include "app/Cart/LifeServiceHeadDateCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Rect;

LifeServiceHeadDateCell::LifeServiceHeadDateCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 40});
    selectionStyle = SelectionStyle::None;
    // Kept only by the content view, since the text never changes after construction.
    auto title = platform::ui::Label::create(Rect{10, 10, width - 20, 20});
    title->font = platform::ui::Font::systemFontOfSize(15);
    title->setText("服务日期");
    contentView().addSubview(title);
}

void LifeServiceHeadDateCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<LifeServiceHeadDateCell>(); });
}

}  // namespace vomo
