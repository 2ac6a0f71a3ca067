/*
 * Builds the logout row: a 320 by 75 cell that never highlights. It holds one red-titled custom
 * button, inset 15 points on each side (15 + 290 + 15 = 320), that stretches with the row's width.
 */
#include "app/Account/UserlogoutCell.h"

#include "platform/ui/Button.h"

namespace vomo {

using platform::ui::Control;
using platform::ui::Rect;

UserlogoutCell::UserlogoutCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 75));
    selectionStyle = SelectionStyle::None;
    logoutBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect(15, 15, 290, 45));
    logoutBtn->autoresizingMask = platform::ui::View::FlexibleWidth;
    logoutBtn->setTitle("退出登录", Control::Normal);
    logoutBtn->setTitleColor(platform::ui::Color::redColor(), Control::Normal);
    contentView().addSubview(logoutBtn);
}

}  // namespace vomo
