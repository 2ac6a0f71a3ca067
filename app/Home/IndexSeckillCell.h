#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Common/SeckillCountdown.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class FloorCellData;
class IndexSeckillCellDelegate;

/// A single flash-sale countdown row with a head picture and a button: the interface file "First"'s
/// prototype "IndexSeckillCell" for a "secKill" floor. The home page gives such floors no section, so no
/// screen shows it. It counts like the flash-sale block and reports the end to the delegate (held weakly).
class IndexSeckillCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexSeckillCell";

    explicit IndexSeckillCell(std::string reuseIdentifier = kIdentifier);
    ~IndexSeckillCell() override;

    std::shared_ptr<platform::ui::Label> hourLabel;
    std::shared_ptr<platform::ui::Label> minLabel;
    std::shared_ptr<platform::ui::Label> secLabel;
    std::shared_ptr<platform::ui::Label> timeRemainNameLabel;
    std::shared_ptr<platform::ui::ImageView> headImg;
    std::shared_ptr<platform::ui::Button> actionBtn;
    std::weak_ptr<IndexSeckillCellDelegate> delegate;
    SeckillCountdown countdown;

    long long subTime() const { return countdown.subTime; }
    /// Clips the three number fields.
    void awakeFromNib() override;
    /// Counts down the first item's time (the list itself is not kept).
    void setActiveTimeArray(const std::vector<std::shared_ptr<FloorCellData>>& items);
    /// Stops a running countdown.
    void seckillFuc() { countdown.stop(); }

    std::string className() const override { return "IndexSeckillCell"; }
};

}  // namespace vomo
