/*
 * Draws one coupon row for four coupon lists and forwards its two button taps to a weakly held
 * delegate. The constructor lays out every view once and records their first looks in
 * `layoutLook_`. Each `show...` filling starts with `showCommonTexts`, which brings those looks
 * back through `restoreLayoutLook` and writes the texts all lists share, then applies its own
 * list's rule. The nearby, centre and history fillings finish by naming the main button through
 * `nameClickButton`. `awakeFromNib` connects the buttons, and the destructor disconnects them
 * because the tap handlers capture the cell's address.
 */
#include "app/Common/O2ONearbyCouponsVCCell.h"

#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>

#include "app/Common/O2ONearbyCouponsVCCellDelegate.h"
#include "app/Models/CouponModel.h"
#include "app/Models/Utils.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Image;
using platform::ui::Rect;

namespace {

const char* const kCouponBackground = "个人中心优惠券背景";
const char* const kUseButtonBackground = "个人中心优惠券去使用按钮";

/// "有效期:%@至%@"; a missing date leaves its place empty.
std::string validityLine(const CouponModel& coupon) {
    return "有效期:" + coupon.startTime.value_or("") + "至" + coupon.endTime.value_or("");
}

/// Only the exact empty text suppresses a nearby validity line; an absent start text does not.
bool hasStartText(const CouponModel& coupon) {
    // An unset `startTimeStr` short-circuits to true, and a set, non-empty one also gives true.
    return !(coupon.startTimeStr && coupon.startTimeStr->empty());
}

std::shared_ptr<platform::ui::Label> smallLabel(const Rect& frame, double fontSize) {
    auto label = platform::ui::Label::create(frame);
    label->font = platform::ui::Font::systemFontOfSize(fontSize);
    label->textColor = Color::darkGrayColor();
    return label;
}

}  // namespace

O2ONearbyCouponsVCCell::O2ONearbyCouponsVCCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // The row is as wide as the main screen and 125 points high; every frame below is measured
    // from that width.
    setFrame(Rect{0, 0, width, kRowHeight});
    selectionStyle = SelectionStyle::None;

    // The background is inset 10 points at each side and 5 above and below, so it is 115 points
    // high; the button area below ends at the same right edge, width − 10.
    bgImgView = platform::ui::ImageView::create(Rect{10, 5, width - 20, kRowHeight - 10});
    bgImgView->setImage(Image::imageNamed(kCouponBackground));
    amountLbl = platform::ui::Label::create(Rect{20, 20, 80, 36});
    amountLbl->font = platform::ui::Font::boldSystemFontOfSize(26);
    amountLbl->textColor = Color::colorWithRGB255(251, 89, 101);
    amountDescLbl = platform::ui::Label::create(Rect{20, 58, 80, 16});
    amountDescLbl->font = platform::ui::Font::systemFontOfSize(11);
    amountDescLbl->textColor = Color::colorWithRGB255(251, 89, 101);
    amountDescLbl->setText("元");
    // The text column starts at x 105 and is width − 190 wide, so it stops at width − 85, 5 points
    // left of the button area at width − 80; the validity line is 50 points wider.
    titleLbl = platform::ui::Label::create(Rect{105, 14, width - 190, 20});
    titleLbl->font = platform::ui::Font::systemFontOfSize(15);
    limitAmountLbl = smallLabel(Rect{105, 36, width - 190, 15}, 11);
    limitUseDescLbl = smallLabel(Rect{105, 53, width - 190, 15}, 11);
    limitKindLbl = smallLabel(Rect{105, 70, width - 190, 15}, 11);
    limitKindLbl->numberOfLines = 0;
    timeLimitDateLbl = smallLabel(Rect{105, 87, width - 140, 15}, 11);
    timeLimitDateLbl->numberOfLines = 0;

    statusBtnBGImg = platform::ui::ImageView::create(Rect{width - 80, 5, 70, kRowHeight - 10});
    clickBtn = Button::create(Button::ButtonType::Custom, Rect{width - 80, 5, 70, kRowHeight - 10});
    clickBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    clickBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    // `statusLbl` holds the centre list's vertical state words, one character per line, hence
    // three lines in a 30-point column.
    statusLbl = platform::ui::Label::create(Rect{width - 60, 20, 30, 70});
    statusLbl->numberOfLines = 3;
    statusLbl->textAlignment = platform::ui::TextAlignment::Center;
    statusLbl->textColor = Color::whiteColor();
    statusImgv = platform::ui::ImageView::create(Rect{width - 130, 10, 45, 45});

    // The container sits at the bottom of the background (y 98 to 120) and gives `detailBtn` its
    // own parent inside the content view, which the row lookup relies on.
    detailContainer_ = platform::ui::View::create(Rect{width - 180, kRowHeight - 27, 95, 22});
    detailBtn = Button::create(Button::ButtonType::Custom, Rect{0, 0, 95, 22});
    detailBtn->setTitle("详细信息", Control::Normal);
    detailBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    detailBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(11);
    detailImg = platform::ui::ImageView::create(Rect{80, 6, 10, 10});
    detailImg->setImage(Image::imageNamed("优惠券详情箭头"));
    detailContainer_->addSubview(detailBtn);
    detailContainer_->addSubview(detailImg);

    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             bgImgView, amountLbl, amountDescLbl, titleLbl, limitAmountLbl, limitUseDescLbl, limitKindLbl,
             timeLimitDateLbl, statusBtnBGImg, clickBtn, statusLbl, statusImgv, detailContainer_}) {
        contentView().addSubview(view);
    }

    // The snapshot is taken only after every view is configured, so `restoreLayoutLook` brings
    // back exactly a fresh row's looks; a look set after this point would not be restored.
    layoutLook_.background = bgImgView->image();
    layoutLook_.buttonBackground = statusBtnBGImg->image();
    layoutLook_.statusImage = statusImgv->image();
    layoutLook_.statusImageHidden = statusImgv->isHidden();
    layoutLook_.clickTitle = clickBtn->titleForState(Control::Normal);
    layoutLook_.amountColor = amountLbl->textColor;
    layoutLook_.amountDescColor = amountDescLbl->textColor;
    layoutLook_.statusText = statusLbl->text();
    layoutLook_.validityText = timeLimitDateLbl->text();
    layoutLook_.arrowTurn = detailImg->transform();
}

O2ONearbyCouponsVCCell::~O2ONearbyCouponsVCCell() {
    // The tap handlers capture `this`, so removing them keeps a button that outlives the cell from
    // calling into it.
    clickBtn->removeTarget(this);
    detailBtn->removeTarget(this);
}

void O2ONearbyCouponsVCCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    clickBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    detailBtn->addTarget(this, "btnClick2:", Control::TouchUpInside,
                         [this](Control& sender) { btnClick2(static_cast<Button&>(sender)); });
}

void O2ONearbyCouponsVCCell::btnClick(Button& sender) {
    // An expired or reset delegate makes the tap do nothing; the history and order picker fillings
    // reset it.
    if (auto target = delegate.lock()) {
        target->O2ONearbyCouponsVCCellBtnClick(sender);
    }
}

void O2ONearbyCouponsVCCell::btnClick2(Button& sender) {
    if (auto target = delegate.lock()) {
        target->O2ONearbyCouponsVCCellSeeDetailBtnClick(sender);
    }
}

void O2ONearbyCouponsVCCell::restoreLayoutLook() {
    // Only the looks held in `Look` are restored here; titles, amounts and limit lines are
    // overwritten by `showCommonTexts` on every filling.
    bgImgView->setImage(layoutLook_.background);
    statusBtnBGImg->setImage(layoutLook_.buttonBackground);
    statusImgv->setImage(layoutLook_.statusImage);
    statusImgv->setHidden(layoutLook_.statusImageHidden);
    clickBtn->setTitle(layoutLook_.clickTitle, Control::Normal);
    amountLbl->textColor = layoutLook_.amountColor;
    amountDescLbl->textColor = layoutLook_.amountDescColor;
    statusLbl->setText(layoutLook_.statusText);
    timeLimitDateLbl->setText(layoutLook_.validityText);
    detailImg->setTransform(layoutLook_.arrowTurn);
}

void O2ONearbyCouponsVCCell::showCommonTexts(const CouponModel& coupon, Column column) {
    // Restoring first means a rule that sets nothing, such as an unknown state, shows the
    // fresh-row look rather than the previous coupon's.
    restoreLayoutLook();
    titleLbl->setText(coupon.couponsName.value_or(""));
    amountLbl->setText(Utils::convertNumberToString(coupon.faceValue));
    limitAmountLbl->setText(coupon.discountText.value_or(""));
    // The centre and the nearby list name the categories first; the history swaps the two lines, and the
    // picker shows the shops on both.
    switch (column) {
        case Column::Nearby:
        case Column::Centre:
            limitUseDescLbl->setText(coupon.limitCategoryText.value_or(""));
            limitKindLbl->setText(coupon.limitShopText.value_or(""));
            break;
        case Column::History:
            limitUseDescLbl->setText(coupon.limitShopText.value_or(""));
            limitKindLbl->setText(coupon.limitCategoryText.value_or(""));
            break;
        case Column::OrderPicker:
            limitUseDescLbl->setText(coupon.limitShopText.value_or(""));
            limitKindLbl->setText(coupon.limitShopText.value_or(""));
            break;
    }
    // The nearby filling chooses its validity line itself, so it is skipped here and the restored
    // layout text stays unless `showNearbyCoupon` replaces it.
    if (column != Column::Nearby) {
        timeLimitDateLbl->setText(validityLine(coupon));
    }
}

void O2ONearbyCouponsVCCell::nameClickButton(const CouponModel& coupon) {
    // The button's own title is preferred; when it is empty, the vertical status text is joined
    // instead, so "去\n使\n用" becomes "去使用".
    auto words = clickBtn->titleForState(Control::Normal).value_or("");
    if (words.empty()) {
        words = statusLbl->text();
        std::erase(words, '\n');
    }
    // A missing coupon name still leaves the separating space, as in "去使用 ".
    clickBtn->accessibilityLabel = words + " " + coupon.couponsName.value_or("");
    // The identifier is what the screen's printout shows, so a script can look for the button too.
    clickBtn->accessibilityIdentifier = clickBtn->accessibilityLabel;
}

void O2ONearbyCouponsVCCell::showNearbyCoupon(const CouponModel& coupon,
                                              std::weak_ptr<O2ONearbyCouponsVCCellDelegate> screen) {
    showCommonTexts(coupon, Column::Nearby);
    delegate = std::move(screen);
    // The nearby list never shows the status picture, even if the restored look showed it.
    statusImgv->setHidden(true);

    // The look branches cover `fetchState` 1, and 0 split by whether `schemeCanUsed` is "0"; any
    // other value keeps the restored layout look and title.
    const long long fetchState = CouponModel::integerOf(coupon.fetchState);
    auto showLook = [this](const char* background, const char* buttonBackground, const char* title,
                           const Color& amountColor) {
        bgImgView->setImage(Image::imageNamed(background));
        statusBtnBGImg->setImage(Image::imageNamed(buttonBackground));
        clickBtn->setTitle(std::string(title), Control::Normal);
        amountLbl->textColor = amountColor;
        amountDescLbl->textColor = amountColor;
    };
    if (fetchState == 1) {
        showLook("附近优惠券已领取背景", "附近优惠券已领取按钮背景", "去使用",
                 Color::colorWithRGB255(31, 188, 237));
    } else if (fetchState == 0 && coupon.schemeCanUsed == "0") {
        showLook("附近优惠券大集合已失效背景", "o2o个人中心优惠券已过期按钮", "已抢光",
                 Color::darkGrayColor());
    } else if (fetchState == 0) {
        showLook(kCouponBackground, kUseButtonBackground, "立即领取", Color::colorWithRGB255(251, 89, 101));
    }

    // Example: `fetchState` 0 with `couponsType` "dc" and `startTimeStr` unset shows the dates.
    // With `startTimeStr` "" it shows none and, not being "ts", keeps the restored validity text.
    // `fetchState` 0 with "ts" shows `limitDateText` instead.
    const bool datesShown = fetchState == 1 || (fetchState == 0 && coupon.couponsType == "dc");
    if (datesShown && hasStartText(coupon)) {
        timeLimitDateLbl->setText(validityLine(coupon));
    } else if (fetchState == 0 && coupon.couponsType == "ts") {
        timeLimitDateLbl->setText(coupon.limitDateText.value_or(""));
    }
    nameClickButton(coupon);
}

void O2ONearbyCouponsVCCell::showCentreCoupon(const CouponModel& coupon,
                                              std::weak_ptr<O2ONearbyCouponsVCCellDelegate> screen) {
    showCommonTexts(coupon, Column::Centre);
    delegate = std::move(screen);
    statusImgv->setHidden(true);
    // A null status marks a `couponsState` outside 0 to 2, for which the restored background and
    // status text stay.
    const char* status = nullptr;
    switch (CouponModel::integerOf(coupon.couponsState)) {
        case 0:
            status = "去\n使\n用";
            break;
        case 1:
            status = "已\n使\n用";
            break;
        case 2:
            status = "已\n过\n期";
            break;
        default:
            break;
    }
    if (status != nullptr) {
        bgImgView->setImage(Image::imageNamed(kCouponBackground));
        statusLbl->setText(status);
    }
    // A half turn (π) flips the arrow while the coupon is open; the coupon's `expand` is read
    // here, not the cell's.
    detailImg->setTransform(coupon.expand ? platform::ui::AffineTransform::makeRotation(std::numbers::pi)
                                          : platform::ui::AffineTransform::identity());
    nameClickButton(coupon);
}

void O2ONearbyCouponsVCCell::showHistoryCoupon(const CouponModel& coupon) {
    showCommonTexts(coupon, Column::History);
    // Resetting drops a delegate left over from a nearby or centre filling of this reused row, so
    // its taps now reach nothing.
    delegate.reset();
    // States other than 1 and 2 keep the restored layout title, which `nameClickButton` then
    // reads.
    switch (CouponModel::integerOf(coupon.couponsState)) {
        case 1:
            clickBtn->setTitle(std::string("已使用"), Control::Normal);
            break;
        case 2:
            clickBtn->setTitle(std::string("已过期"), Control::Normal);
            break;
        default:
            break;
    }
    nameClickButton(coupon);
}

void O2ONearbyCouponsVCCell::showOrderCoupon(const CouponModel& coupon, bool applied) {
    showCommonTexts(coupon, Column::OrderPicker);
    delegate.reset();
    // A coupon that is not applied keeps the restored status picture and its restored hidden
    // state.
    if (applied) {
        statusImgv->setImage(Image::imageNamed("门店优惠券已选择"));
    }
}

}  // namespace vomo
