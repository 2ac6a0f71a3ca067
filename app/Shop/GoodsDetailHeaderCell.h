#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::foundation {
class Timer;
}

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class GoodsDetailHeaderCellDelegate;
class LPLabel;
class LPPLabel;

/// The goods detail's price header for goods on flash sale or limited purchase: prices and name, the sale
/// kind's tag picture, up to two promotion lines, the limited-purchase band and a countdown of hours,
/// minutes and seconds. The goods detail fills the views; the cell runs the countdown.
///
/// The countdown ticks once a second on a timer of the main loop in the common modes (so it goes on while a
/// list is dragged); each tick's label update is queued on the main loop. At zero the timer stops and the
/// delegate (held weakly) is told once. The timer holds the cell weakly and stops with it.
class GoodsDetailHeaderCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailHeaderCell";

    explicit GoodsDetailHeaderCell(std::string reuseIdentifier = kIdentifier);
    ~GoodsDetailHeaderCell() override;

    std::shared_ptr<platform::ui::Label> priceLbl;
    std::shared_ptr<LPLabel> originalPriceLbl;
    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<platform::ui::View> timerView;
    std::shared_ptr<platform::ui::Label> hourLabel;
    std::shared_ptr<platform::ui::Label> minLabel;
    std::shared_ptr<platform::ui::Label> secLabel;
    std::shared_ptr<platform::ui::Label> timerTitile;
    std::shared_ptr<platform::ui::ImageView> headImgV;
    std::shared_ptr<platform::ui::ImageView> headLeftImgV;
    std::shared_ptr<platform::ui::ImageView> headTagImgV;
    std::shared_ptr<platform::ui::Button> tagBtn;
    std::shared_ptr<platform::ui::Label> seckillCouponLbl;
    std::shared_ptr<platform::ui::Label> seckillWordsLbl;
    std::shared_ptr<LPPLabel> tapTypeNameLbl;
    std::shared_ptr<platform::ui::Button> tapTypeNameBtn;
    std::shared_ptr<platform::ui::View> headlimBuyView;
    std::shared_ptr<platform::ui::Label> limBuyTlab;
    std::shared_ptr<platform::ui::View> headerCellBottomView;
    std::shared_ptr<platform::ui::Button> insBtn;
    std::shared_ptr<platform::ui::Label> seckillPriceLbl;
    std::weak_ptr<GoodsDetailHeaderCellDelegate> delegate;

    /// The running countdown timer, or null.
    std::shared_ptr<platform::foundation::Timer> timer;
    /// Seconds left.
    long subTime = 0;

    /// Starts the countdown from the sale's "timeRemain" (milliseconds; whole seconds count). The
    /// dictionary is not kept.
    void setActiveTimeDic(const nlohmann::json& activeTimeDic);
    /// The timer's action: queues `setTimeLabel` on the main loop.
    void updateUI();
    /// One second: at zero stops the timer and tells the delegate, else counts down and shows it.
    void setTimeLabel();
    /// Styles the left block, the band and the three time labels.
    void awakeFromNib() override;

    std::string className() const override { return "GoodsDetailHeaderCell"; }

  private:
    void showTime();
    void stopTimer();
};

}  // namespace vomo
