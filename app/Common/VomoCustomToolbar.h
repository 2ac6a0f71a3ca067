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

class VomoCustomStepper;
class VomoCustomToolbarDelegate;

/// A 44-point bottom bar for acting on goods or an order: goods detail (quantity, add to cart, buy now),
/// cart (type 2: select all, total, settle), order confirmation (type 1: amount payable, submit) and
/// unpaid order (type 3: amount payable, cancel, pay). It is built with every control; the first layout
/// pass takes away those its type does not use, for good. Set the type once, before that pass. The
/// delegate is not owned; whoever sets it clears it before it goes.
class VomoCustomToolbar : public platform::ui::View {
  public:
    static constexpr long kAllSelectTag = 1000;
    static constexpr long kBtn1Tag = 1001;
    static constexpr long kBtn2Tag = 1002;

    static std::shared_ptr<VomoCustomToolbar> create(const platform::ui::Rect& frame);
    explicit VomoCustomToolbar(const platform::ui::Rect& frame);

    long type() const { return type_; }
    void setType(long type);
    const std::string& totalMoney() const { return totalMoney_; }
    /// Stores the amount and, for types 1 and 2 with a non-empty amount, shows it with the part from
    /// the yen sign in red.
    void setTotalMoney(const std::string& money);

    std::shared_ptr<platform::ui::View> cntrView;
    std::shared_ptr<VomoCustomStepper> stepper;
    std::shared_ptr<platform::ui::Button> btn1;
    std::shared_ptr<platform::ui::Button> btn2;
    std::shared_ptr<platform::ui::Button> allSelectBtn;
    std::shared_ptr<platform::ui::ImageView> allSelectImgView;
    std::shared_ptr<platform::ui::Label> moneyLbl;
    unsigned long btnCount = 2;
    VomoCustomToolbarDelegate* delegate = nullptr;

    void configMyToolbarView();
    void layoutSubviews() override { configMyToolbarView(); }
    std::string className() const override { return "VomoCustomToolbar"; }

  private:
    void btnClick(platform::ui::Button& button);

    long type_ = 0;
    std::string totalMoney_;
};

}  // namespace vomo
