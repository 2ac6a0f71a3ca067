#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

class BottomBarViewDelegate;

/// The order detail's bottom bar, the first view of the view file "BottomBarView": the order's total and
/// the buttons to cancel the order (tag 10000), pay it (10004) or confirm that a booked service was carried
/// out (10007), whose taps go to the delegate (held weakly). The buttons start hidden; each detail reply
/// handed to `setDic` shows or hides them by the order's codes, on top of what earlier replies left.
class BottomBarView : public platform::ui::View {
  public:
    static constexpr const char* kNibName = "BottomBarView";
    static constexpr long kCancelTag = 10000;
    static constexpr long kPayTag = 10004;
    static constexpr long kConfirmTag = 10007;
    static constexpr double kHeight = 49;
    /// The cancel button's distance from the bar's right edge: beside the pay button, or at the edge.
    static constexpr double kCancelBesidePay = 101;
    static constexpr double kCancelAtEdge = 8;

    BottomBarView();
    ~BottomBarView() override;

    /// Lets the view file "BottomBarView" make the bar.
    static void registerNib();

    std::shared_ptr<platform::ui::Label> totalPriceLbl;
    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> goPayBtn;
    std::shared_ptr<platform::ui::Button> confirmBtn;
    /// The cancel button's trailing distance; 8 once the pay button has been hidden.
    platform::ui::LayoutConstraint trailingCons{kCancelBesidePay};
    bool isLifeService = false;
    /// "serviceState" of the detail reply.
    std::string serviceState;
    std::weak_ptr<BottomBarViewDelegate> delegate;

    /// Applies the display rules to a detail reply (null for none); the bar keeps no copy of it.
    void setDic(const nlohmann::json& reply);
    /// The first drawing: hides the three buttons, rounds them and connects them. Runs once; `setDic`
    /// runs it first when the bar has not been drawn yet, so a reply never meets buttons still to be set.
    void drawRect(const platform::ui::Rect& rect);
    void btnClick(platform::ui::Button& sender);

    void layoutSubviews() override;
    std::string className() const override { return "BottomBarView"; }

  private:
    bool drawn_ = false;
};

}  // namespace vomo
