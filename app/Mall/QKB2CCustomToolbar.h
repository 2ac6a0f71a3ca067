#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class QKB2CCustomStepper;
class VomoCustomToolbarDelegate;

/// The mall's 44-point bottom bar, laid out by its type: order confirmation (1: amount payable, "提交订单"),
/// cart (2: select all, total with "不含运费", "结算"), an order to pay (3: amount, "取消订单", "去付款") and
/// goods detail (any other: the quantity stepper, "加入购物车", "立即购买"). The action buttons sit at the
/// right edge of the main screen, whatever the bar's own width. It is built with every control; a layout
/// pass takes away for good those its type does not use, so the owner sets the type before the first pass.
/// Every tap goes to the delegate with the bar's type; the bar changes nothing itself. The delegate is not
/// owned; whoever sets it clears it before it goes.
class QKB2CCustomToolbar : public platform::ui::View {
  public:
    static constexpr long kAllSelectTag = 1000;
    static constexpr long kBtn1Tag = 1001;
    static constexpr long kBtn2Tag = 1002;
    static constexpr double kButtonWidth = 85;

    static std::shared_ptr<QKB2CCustomToolbar> create(const platform::ui::Rect& frame);
    explicit QKB2CCustomToolbar(const platform::ui::Rect& frame = {});

    long type() const { return type_; }
    /// Stores the type; the cart's (2) also gets a blurred, light grey container.
    void setType(long type);
    const std::string& totalMoney() const { return totalMoney_; }
    /// Stores the amount and, on types 1 and 2 with a non-empty amount, writes the amount line.
    void setTotalMoney(const std::string& money);

    std::shared_ptr<platform::ui::View> cntrView;
    std::shared_ptr<QKB2CCustomStepper> stepper;
    std::shared_ptr<platform::ui::Label> moneyLbl;
    std::shared_ptr<platform::ui::Label> tipLbl;
    /// Button places at the right edge; every layout pass sets it to 2.
    unsigned long btnCount = 2;
    std::shared_ptr<platform::ui::Button> btn1;
    std::shared_ptr<platform::ui::Button> btn2;
    std::shared_ptr<platform::ui::Button> allSelectBtn;
    /// The select-all mark; the owner changes its picture as the selection changes.
    std::shared_ptr<platform::ui::ImageView> allSelectImgView;
    VomoCustomToolbarDelegate* delegate = nullptr;

    void configMyToolbarView();
    void layoutSubviews() override;
    std::string className() const override { return "QKB2CCustomToolbar"; }

  private:
    void btnClick(platform::ui::Button& button);

    long type_ = 0;
    std::string totalMoney_;
};

}  // namespace vomo
