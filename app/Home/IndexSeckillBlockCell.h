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
class IndexSeckillBlockDelegate;

/// The home page's flash-sale floor ("s004"): on the left a block for item 0 with its title (or the
/// countdown's caption), a live hours-minutes-seconds countdown and a picture; on the right three picture
/// tiles for items 1 to 3. Views are built once and found again by their tags (block 2000, title 5100,
/// countdown 5200 with fields 5101/5102/5103, block picture 5104, tiles 2001-2003 with pictures
/// 5001-5003).
///
/// The countdown (`SeckillCountdown`) reports its end to the delegate (held weakly). A cell that leaves
/// the table is stopped by its owner (`stopCountdown`), so only the cell on screen reports the end.
class IndexSeckillBlockCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexSeckillBlockCell";
    static constexpr long kBlockTag = 2000;
    static constexpr long kTitleTag = 5100;
    static constexpr long kCountdownTag = 5200;
    static constexpr long kBlockPictureTag = 5104;

    explicit IndexSeckillBlockCell(Style style = Style::Default, std::string reuseIdentifier = kIdentifier);
    ~IndexSeckillBlockCell() override;

    std::vector<std::shared_ptr<FloorCellData>> dataArray;
    std::shared_ptr<platform::ui::Label> hourLabel;
    std::shared_ptr<platform::ui::Label> minLabel;
    std::shared_ptr<platform::ui::Label> secLabel;
    std::weak_ptr<IndexSeckillBlockDelegate> delegate;
    SeckillCountdown countdown;

    long long subTime() const { return countdown.subTime; }
    /// Fills the block from item 0 and the tiles from items 1 to 3, and starts item 0's countdown.
    void setDataArray(std::vector<std::shared_ptr<FloorCellData>> items);
    /// Ends the countdown without reporting (the cell has left the table).
    void stopCountdown() { countdown.stop(); }
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "IndexSeckillBlockCell"; }

  private:
    void initViews();
    void showTime(long long seconds);
    void timeOut();
};

}  // namespace vomo
