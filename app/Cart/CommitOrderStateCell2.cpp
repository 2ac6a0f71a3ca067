/*
 * Builds a 44-point row that does not highlight when tapped, with a gray title label at the left
 * and a detail label filling the rest; the code that fills the row sets both texts.
 * registerPrototype lets a table make it for its reuse identifier.
 */
#include "app/Cart/CommitOrderStateCell2.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

CommitOrderStateCell2::CommitOrderStateCell2() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    titleLbl = platform::ui::Label::create(Rect{15, 12, 80, 20});
    titleLbl->font = platform::ui::Font::systemFontOfSize(14);
    titleLbl->textColor = Color::darkGrayColor();
    // Starts after the title's 15 + 80 points and keeps 15 free at the right.
    descLbl = platform::ui::Label::create(Rect{95, 12, width - 110, 20});
    descLbl->font = platform::ui::Font::systemFontOfSize(14);
    contentView().addSubview(titleLbl);
    contentView().addSubview(descLbl);
}

void CommitOrderStateCell2::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<CommitOrderStateCell2>(); });
}

}  // namespace vomo
