/*
 * Builds the two-button row of the "my" centre and passes the button taps to a weakly held
 * delegate. The constructor lays the buttons out; awakeFromNib tags them and routes both to
 * btnClick, which forwards the tapped button so the delegate can tell the two apart by tag.
 */
#include "app/Account/MyMelaTableViewCell1.h"

#include "app/Account/MyMelaTableViewCell1Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Control;
using platform::ui::Image;
using platform::ui::Rect;

namespace {

// Each button is 160 points wide and 60 high, so x values of 0 and 160 split the 320-wide row into
// halves.
std::shared_ptr<Button> makeButton(const std::string& title, const std::string& image, double x) {
    auto button = Button::create(Button::ButtonType::Custom, Rect(x, 0, 160, 60));
    button->setTitle(title, Control::Normal);
    button->setTitleColor(platform::ui::Color::darkGrayColor(), Control::Normal);
    button->setImage(Image::imageNamed(image), Control::Normal);
    return button;
}

}  // namespace

MyMelaTableViewCell1::MyMelaTableViewCell1(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 60));
    selectionStyle = SelectionStyle::None;
    leftBtn = makeButton("我的订单", "个人中心_我的订单new1", 0);
    rightBtn = makeButton("我的优惠券", "个人中心_我的优惠券new1", 160);
    contentView().addSubview(leftBtn);
    contentView().addSubview(rightBtn);
}

// The buttons are shared and can outlive the cell, so their targets on this cell are removed here.
MyMelaTableViewCell1::~MyMelaTableViewCell1() {
    leftBtn->removeTarget(this);
    rightBtn->removeTarget(this);
}

void MyMelaTableViewCell1::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The tags are what the delegate compares against kLeftTag and kRightTag; without them both
    // buttons would look alike.
    leftBtn->tag = kLeftTag;
    rightBtn->tag = kRightTag;
    for (const auto& button : {leftBtn, rightBtn}) {
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
}

void MyMelaTableViewCell1::btnClick(Button& sender) {
    // If the delegate is already gone, the tap is dropped.
    if (auto target = delegate.lock()) {
        target->myMelaTableViewCell1BtnClick(sender);
    }
}

}  // namespace vomo
