/*
 * Builds a fixed 320-by-100 orders row in code: a title label and three buttons side by side.
 * awakeFromNib tags the buttons from 1000 up and wires them to btnClick, which hands each tap to
 * the delegate if it still exists.
 */
#include "app/Account/MyOrderOuterCell.h"

#include "app/Account/MyOrderOuterCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Control;
using platform::ui::Rect;

MyOrderOuterCell::MyOrderOuterCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 100));
    selectionStyle = SelectionStyle::None;
    mTitleLbl = platform::ui::Label::create(Rect(15, 10, 200, 20));
    mTitleLbl->setText("我的订单");
    contentView().addSubview(mTitleLbl);
    const char* titles[] = {"待付款", "待收货", "已完成"};
    std::shared_ptr<Button>* buttons[] = {&btn1, &btn2, &btn3};
    // Button i starts at x = i × 106, so the three together cover 0 to 318 of the 320-point row.
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = Button::create(Button::ButtonType::Custom, Rect(i * 106.0, 40, 106, 50));
        (*buttons[i])->setTitle(titles[i], Control::Normal);
        (*buttons[i])->setTitleColor(platform::ui::Color::darkGrayColor(), Control::Normal);
        contentView().addSubview(*buttons[i]);
    }
}

MyOrderOuterCell::~MyOrderOuterCell() {
    // Unhooks the cell from each button's targets before the cell goes away.
    for (const auto& button : {btn1, btn2, btn3}) {
        button->removeTarget(this);
    }
}

void MyOrderOuterCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    long tag = kFirstTag;
    for (const auto& button : {btn1, btn2, btn3}) {
        // btn1, btn2 and btn3 get 1000, 1001 and 1002 in that order; the delegate tells them apart
        // by these tags.
        button->tag = tag++;
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
}

void MyOrderOuterCell::btnClick(Button& sender) {
    // The delegate is held weakly, so a tap that comes after the delegate is gone is dropped.
    if (auto target = delegate.lock()) {
        target->myOrderOuterCellBtnClick(sender);
    }
}

}  // namespace vomo
