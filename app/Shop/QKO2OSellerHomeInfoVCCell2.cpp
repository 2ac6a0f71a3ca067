/*
 * Builds the shop information block once, in the constructor: consult buttons, divider, address
 * and service-time labels, the licence button with its arrow, and three separator lines. Later
 * code finds these parts again by tag through part(). setMModel moves and refills them from the
 * current shop alone, so reusing a cell needs no other reset. Taps of the three buttons go to the
 * weakly held delegate together with the shop currently kept.
 */
#include "app/Shop/QKO2OSellerHomeInfoVCCell2.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Models/MerchantModel.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell2Delegate.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {

ui::Color infoLineColor() {
    return ui::Color::colorWithWhite(0.92);
}

std::shared_ptr<ui::Button> infoTextButton(long tag, const std::string& title) {
    auto button = ui::Button::create(ui::Button::ButtonType::Custom);
    button->tag = tag;
    button->setTitle(title, Control::Normal);
    button->setTitleColor(ui::Color::darkGrayColor(), Control::Normal);
    button->titleLabel().font = ui::Font::systemFontOfSize(15);
    return button;
}

std::shared_ptr<ui::Label> infoRowLabel(long tag) {
    auto label = ui::Label::create();
    label->tag = tag;
    label->font = ui::Font::systemFontOfSize(13);
    label->textColor = ui::Color::darkGrayColor();
    label->textAlignment = ui::TextAlignment::Left;
    return label;
}

// A missing time becomes empty text. For example, a start of "09:00" with no end gives "09:00-".
std::string periodRange(const MerchantDetailModel& times) {
    return times.timeStart.value_or("") + "-" + times.timeOver.value_or("");
}

}  // namespace

QKO2OSellerHomeInfoVCCell2::QKO2OSellerHomeInfoVCCell2(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    // Starts four rows (160) tall, which is the height of the block when it has a consult row.
    setFrame(Rect{0, 0, width, 4 * kRowHeight});
    auto& content = contentView();

    auto online = infoTextButton(kOnlineConsultTag, "在线咨询");
    online->setImage(ui::Image::imageNamed("在线咨询"), Control::Normal);
    content.addSubview(online);
    auto phone = infoTextButton(kPhoneConsultTag, "电话咨询");
    phone->setImage(ui::Image::imageNamed("联系电话"), Control::Normal);
    content.addSubview(phone);
    auto divider = ui::View::create(Rect{width / 2, 5, 0.5, 30});
    divider->tag = kDividerTag;
    divider->setBackgroundColor(infoLineColor());
    content.addSubview(divider);

    auto address = infoRowLabel(kAddressTag);
    content.addSubview(address);
    auto serviceTime = infoRowLabel(kServiceTimeTag);
    content.addSubview(serviceTime);
    auto licence = infoTextButton(kLicenceTag, "门店营业执照");
    licence->contentHorizontalAlignment = Control::HorizontalAlignment::Left;
    content.addSubview(licence);
    auto arrow = ui::ImageView::create(Rect{0, 0, 7, 15});
    arrow->tag = kArrowTag;
    arrow->setImage(ui::Image::imageNamed("qko2o_arrow_right"));
    content.addSubview(arrow);

    // The separators sit at fixed y values of 40, 80 and 120. setMModel never moves them, even
    // when the consult row is hidden.
    for (int i = 1; i <= 3; ++i) {
        auto line = ui::View::create(Rect{0, kRowHeight * i, width, 0.5});
        line->setBackgroundColor(infoLineColor());
        content.addSubview(line);
    }
    // Targets are added only here, so refilling the cell through setMModel never doubles a tap.
    for (long tag : {kOnlineConsultTag, kPhoneConsultTag, kLicenceTag}) {
        static_cast<ui::Button&>(part(tag)).addTarget(
            this, "btnClick:", Control::TouchUpInside,
            [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
    }
    // A null shop lays out the empty state: both consult buttons are hidden, the other rows move
    // up, the address is empty and the service time shows only its prefix.
    setMModel(nullptr);
}

QKO2OSellerHomeInfoVCCell2::~QKO2OSellerHomeInfoVCCell2() {
    for (long tag : {kOnlineConsultTag, kPhoneConsultTag, kLicenceTag}) {
        static_cast<ui::Button&>(part(tag)).removeTarget(this);
    }
}

ui::View& QKO2OSellerHomeInfoVCCell2::part(long tag) {
    // The result is dereferenced unchecked, so part() is only valid for the tags the constructor
    // added (3000 to 3006).
    return *contentView().viewWithTag(tag);
}

bool QKO2OSellerHomeInfoVCCell2::hasConsultChannel(const MerchantModel* model) {
    return model != nullptr &&
           (!model->xnSettingId.value_or("").empty() || !model->telephone.value_or("").empty());
}

std::string QKO2OSellerHomeInfoVCCell2::serviceTimeText(const MerchantModel& model) {
    const std::string prefix = "服务时间: ";
    const auto& first = model.businessTimes;
    // If the first period lacks a start or an end, the list is ignored and only the prefix is
    // returned.
    if (!first || !first->timeStart || !first->timeOver) {
        return prefix;
    }
    const auto& periods = model.businessTimesArr;
    // With no array, or fewer than two entries, only the first period is shown, e.g. "服务时间:
    // 09:00-21:00".
    if (!periods.is_array() || periods.size() < 2) {
        return prefix + periodRange(*first);
    }
    std::string text = prefix;
    // Each entry is mapped into a MerchantDetailModel. Two periods give "服务时间: 09:00-12:00
    // 14:00-21:00 ", ending with a space.
    for (const auto& entry : periods) {
        text += periodRange(platform::foundation::objectWithKeyValues<MerchantDetailModel>(entry)) + " ";
    }
    return text;
}

void QKO2OSellerHomeInfoVCCell2::setMModel(std::shared_ptr<MerchantModel> model) {
    mModel_ = std::move(model);
    const double width = ui::Screen::mainScreen().bounds().width();
    const bool online = mModel_ && !mModel_->xnSettingId.value_or("").empty();
    const bool phone = mModel_ && !mModel_->telephone.value_or("").empty();

    auto& onlineButton = part(kOnlineConsultTag);
    auto& phoneButton = part(kPhoneConsultTag);
    onlineButton.setHidden(!online);
    phoneButton.setHidden(!phone);
    part(kDividerTag).setHidden(!(online && phone));
    // With both channels, each button takes half the width and the divider shows. With only one
    // channel, that button takes the full width and the other is hidden.
    onlineButton.setFrame(Rect{0, 0, phone ? width / 2 : width, kRowHeight});
    phoneButton.setFrame(online ? Rect{width / 2, 0, width / 2, kRowHeight} : Rect{0, 0, width, kRowHeight});

    // Without any channel the address starts at y 0, the service time at 40 and the licence at 80,
    // which fits the 120-point row.
    const double top = online || phone ? kRowHeight : 0;
    part(kAddressTag).setFrame(Rect{15, top, width - 30, kRowHeight});
    part(kServiceTimeTag).setFrame(Rect{15, top + kRowHeight, width - 30, kRowHeight});
    part(kLicenceTag).setFrame(Rect{15, top + 2 * kRowHeight, width - 15, kRowHeight});
    // Places the 15-point arrow 12 points down the licence row, near the right edge.
    part(kArrowTag).setFrame(Rect{width - 20, top + 2 * kRowHeight + 12, 7, 15});

    static_cast<ui::Label&>(part(kAddressTag))
        .setText(mModel_ && mModel_->fullAddress ? "地址: " + *mModel_->fullAddress : "");
    static_cast<ui::Label&>(part(kServiceTimeTag))
        .setText(mModel_ ? serviceTimeText(*mModel_) : "服务时间: ");
}

void QKO2OSellerHomeInfoVCCell2::btnClick(ui::Button& sender) {
    // If the delegate has gone, the tap is ignored. Otherwise it receives mModel_, which is null
    // until a shop is set.
    if (auto target = delegate.lock()) {
        target->sellerHomeInfoVCCell2BtnClick(sender, mModel_);
    }
}

}  // namespace vomo
