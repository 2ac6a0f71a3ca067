#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
class TextView;
}  // namespace platform::ui

namespace vomo {

class O2ONearbyCouponsAlertViewDelegate;

/// The card with the details of one coupon (description and amount) that the nearby coupons list shows
/// over a dimmed background. Made from the view file "O2ONearbyCouponsAlertView" (`registerNib`); its
/// owner fills, shows and hides it. The close button only tells the delegate (held weakly).
class O2ONearbyCouponsAlertView : public platform::ui::View {
  public:
    static constexpr const char* kNibName = "O2ONearbyCouponsAlertView";

    /// Describes the view file "O2ONearbyCouponsAlertView" to the view registry.
    static void registerNib();

    O2ONearbyCouponsAlertView();
    ~O2ONearbyCouponsAlertView() override;

    std::shared_ptr<platform::ui::Button> closeBtn;
    std::shared_ptr<platform::ui::TextView> descTextView;
    std::shared_ptr<platform::ui::Label> amountLbl;
    std::weak_ptr<O2ONearbyCouponsAlertViewDelegate> delegate;

    void btnClick(platform::ui::Button& sender);

    /// The card's drawing: connects the close button (once, however often it runs).
    void layoutSubviews() override;
    std::string className() const override { return "O2ONearbyCouponsAlertView"; }
};

}  // namespace vomo
