#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/SeckillCountdown.h"
#include "app/Promotion/SeckillGoodsModel.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class SeckillListCellDelegate;

/// The first row of the flash-sale list: the banner, the advertising line, the running sale's countdown
/// and up to three time slots as tabs. One slot shows in `view1`, two in `view2`, three (or more: the first
/// three) in `view3`; the slot buttons carry the tags 100, 101 and 102 and their slot's time as
/// accessibility name. A tapped slot turns red and the others grey; the cell never resets that colouring
/// by itself, so a reload keeps the last tapped slot coloured.
///
/// The countdown (`SeckillCountdown`) counts to a deadline fixed when the list's reply came, so a header
/// configured again shows what is left rather than starting over. It reports its end to the delegate (held
/// weakly); the timer goes with the cell, so a cell whose list has gone reports nothing.
class SeckillListCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "SeckillListCell";
    static constexpr long kFirstSlotTag = 100;

    SeckillListCell();
    ~SeckillListCell() override;

    static void registerPrototype(platform::ui::TableView& tableView);
    /// The loop time at which a reply's "timeRemain" (milliseconds, text or number) received at `now` runs
    /// out.
    static double deadlineOf(const nlohmann::json& dic, double now);
    /// The row height: 217 on a 320-point screen, 237 on a 375-point one, else 254.
    static double heightForWidth(double width);
    /// The slot grey, 69, 69, 70.
    static platform::ui::Color greyColor();

    std::shared_ptr<platform::ui::ImageView> headImgV;
    std::shared_ptr<platform::ui::Label> adwordsLab;
    std::shared_ptr<platform::ui::Label> timeRemainNameLab;
    std::shared_ptr<platform::ui::Label> hourLabel;
    std::shared_ptr<platform::ui::Label> minLabel;
    std::shared_ptr<platform::ui::Label> secLabel;

    std::shared_ptr<platform::ui::View> view1;
    std::shared_ptr<platform::ui::Label> timeLab11;
    std::shared_ptr<platform::ui::Label> timeTil11;
    std::shared_ptr<platform::ui::Button> actionBtn11;

    std::shared_ptr<platform::ui::View> view2;
    std::shared_ptr<platform::ui::View> sectionView21;
    std::shared_ptr<platform::ui::Label> timeLab21;
    std::shared_ptr<platform::ui::Label> timeTil21;
    std::shared_ptr<platform::ui::Button> actionBtn21;
    std::shared_ptr<platform::ui::View> sectionView22;
    std::shared_ptr<platform::ui::Label> timeLab22;
    std::shared_ptr<platform::ui::Label> timeTil22;
    std::shared_ptr<platform::ui::Button> actionBtn22;
    double section21Width = kInterfaceHalfWidth;
    double section22Width = kInterfaceHalfWidth;

    std::shared_ptr<platform::ui::View> view3;
    std::shared_ptr<platform::ui::View> sectionView1;
    std::shared_ptr<platform::ui::Label> timeLab1;
    std::shared_ptr<platform::ui::Label> timeTil1;
    std::shared_ptr<platform::ui::Button> actionBtn1;
    std::shared_ptr<platform::ui::View> sectionView2;
    std::shared_ptr<platform::ui::Label> timeLab2;
    std::shared_ptr<platform::ui::Label> timeTil2;
    std::shared_ptr<platform::ui::Button> actionBtn2;
    std::shared_ptr<platform::ui::View> sectionView3;
    std::shared_ptr<platform::ui::Label> timeLab3;
    std::shared_ptr<platform::ui::Label> timeTil3;
    std::shared_ptr<platform::ui::Button> actionBtn3;
    double sectionView1Wigth = kInterfaceThirdWidth;
    double section2Width = kInterfaceThirdWidth;
    double section3Width = kInterfaceThirdWidth;

    /// The slots last given to `setActiveTimeArr`.
    std::vector<SeckillGoodsModel> activeTimeImgArr;
    std::weak_ptr<SeckillListCellDelegate> delegate;
    SeckillCountdown countdown;

    long long subTime() const { return countdown.subTime; }
    /// Clips the three fields and sets the slot widths for the screen's width.
    void awakeFromNib() override;
    /// Counts down the reply's "timeRemain" from now.
    void setActiveTimeDic(const nlohmann::json& dic);
    /// Counts down to `deadline` (`deadlineOf` when the reply came); `dic` is that reply's "obj".
    void setActiveTimeDic(const nlohmann::json& dic, double deadline);
    /// Stores the slots and lays them out; an empty list changes nothing.
    void setActiveTimeArr(std::vector<SeckillGoodsModel> slots);
    /// A slot button's action: recolours the slots by its tag and tells the delegate.
    void selectTimeSection(platform::ui::Button& sender);

    void layoutSubviews() override;
    std::string className() const override { return "SeckillListCell"; }

  private:
    // Widths that the layout has on a screen of neither 375 nor 414 points.
    static constexpr double kInterfaceThirdWidth = 107;
    static constexpr double kInterfaceHalfWidth = 160;

    void showTime(long long seconds);
    void timeOut();
    void attach(platform::ui::Button& button);
};

}  // namespace vomo
