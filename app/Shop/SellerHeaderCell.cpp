/*
 * Builds the shop home's header row in code: the logo on the left, a column of three text labels
 * beside it, a hidden button over the name, and two consult buttons on the right, each with an
 * icon set above its title. awakeFromNib tags the consult buttons and routes their taps to
 * btnClick, which forwards them to the delegate only while it still lives. The destructor removes
 * those targets again. A row made by the constructor alone, never woken, reports no taps.
 */
#include "app/Shop/SellerHeaderCell.h"

#include <utility>

#include "app/Shop/SellerHeaderCellDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {

// Gives a custom button a small dark-gray title, pushed down by a 30-point top title inset so the
// top of the button is free for the 24-point icon that the constructor adds at (13, 4).
std::shared_ptr<ui::Button> consultButton(const Rect& frame, const std::string& title) {
    auto button = ui::Button::create(ui::Button::ButtonType::Custom, frame);
    button->setTitle(title, Control::Normal);
    button->setTitleColor(ui::Color::darkGrayColor(), Control::Normal);
    button->titleLabel().font = ui::Font::systemFontOfSize(11);
    button->titleEdgeInsets = ui::EdgeInsets{30, 0, 0, 0};
    return button;
}

}  // namespace

SellerHeaderCell::SellerHeaderCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The row spans the main screen's width and is 90 points high.
    const double width = platform::foundation::Screen::main().width;
    setFrame(Rect(0, 0, width, 90));
    contentView().setFrame(bounds());
    selectionStyle = SelectionStyle::None;
    setBackgroundColor(ui::Color::whiteColor());

    imgView = ui::ImageView::create(Rect(15, 15, 60, 60));
    imgView->contentMode = ui::View::ContentMode::ScaleAspectFit;
    contentView().addSubview(imgView);
    // The text column starts at 85 (15 margin, 60 logo, 10 gap) and leaves 120 on the right for
    // the two 50-wide consult buttons at width-115 and width-60. On a 375-wide screen that is 170.
    const double textWidth = width - 85 - 120;
    sellerName = ui::Label::create(Rect(85, 12, textWidth, 22));
    sellerName->font = ui::Font::boldSystemFontOfSize(16);
    contentView().addSubview(sellerName);
    serviceTime = ui::Label::create(Rect(85, 38, textWidth, 32));
    serviceTime->font = ui::Font::systemFontOfSize(12);
    serviceTime->textColor = ui::Color::grayColor();
    serviceTime->numberOfLines = 2;
    contentView().addSubview(serviceTime);
    salesVolumeOfMonthLab = ui::Label::create(Rect(85, 68, textWidth, 16));
    salesVolumeOfMonthLab->font = ui::Font::systemFontOfSize(12);
    salesVolumeOfMonthLab->textColor = ui::Color::grayColor();
    contentView().addSubview(salesVolumeOfMonthLab);

    // Same frame as the name label and hidden, so it never takes a tap.
    allGoodsBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect(85, 12, textWidth, 22));
    allGoodsBtn->setHidden(true);
    contentView().addSubview(allGoodsBtn);

    onlineAdviceBtn = consultButton(Rect(width - 115, 15, 50, 60), "在线咨询");
    btn1Img = ui::ImageView::create(Rect(13, 4, 24, 24));
    btn1Img->setImage(ui::Image::imageNamed("在线咨询"));
    // The icon takes no touches, so a tap on it still reaches its button.
    btn1Img->userInteractionEnabled = false;
    onlineAdviceBtn->addSubview(btn1Img);
    contentView().addSubview(onlineAdviceBtn);

    telephoneAdviceBtn = consultButton(Rect(width - 60, 15, 50, 60), "电话咨询");
    btn2Img = ui::ImageView::create(Rect(13, 4, 24, 24));
    btn2Img->setImage(ui::Image::imageNamed("电话咨询"));
    btn2Img->userInteractionEnabled = false;
    telephoneAdviceBtn->addSubview(btn2Img);
    contentView().addSubview(telephoneAdviceBtn);
}

// Removes the targets that awakeFromNib registered with this cell as their target.
SellerHeaderCell::~SellerHeaderCell() {
    onlineAdviceBtn->removeTarget(this);
    telephoneAdviceBtn->removeTarget(this);
}

void SellerHeaderCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The delegate tells the two consult buttons apart by these tags.
    onlineAdviceBtn->tag = kOnlineConsultTag;
    telephoneAdviceBtn->tag = kTelephoneConsultTag;
    for (const auto& button : {onlineAdviceBtn, telephoneAdviceBtn}) {
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
    }
}

void SellerHeaderCell::btnClick(ui::Button& sender) {
    // The delegate is held weakly; once it is gone the tap is dropped.
    if (auto target = delegate.lock()) {
        target->sellerHeaderCellConsultBtnClick(sender);
    }
}

}  // namespace vomo
