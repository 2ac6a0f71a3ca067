#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/ClassifyNaviModel.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

class ClassifyNaviCellDelegate;

/// A row of category icons with their titles, up to four to a line (three for five or six entries).
/// Every `setDataArray` adds a new set of buttons: an owner that changes the entries makes a new cell.
class ClassifyNaviCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "ClassifyNaviCell";
    static constexpr long kFirstButtonTag = 2000;

    explicit ClassifyNaviCell(std::string reuseIdentifier = kIdentifier);

    std::weak_ptr<ClassifyNaviCellDelegate> delegate;
    std::vector<ClassifyNaviModel> dataArray;
    void setDataArray(std::vector<ClassifyNaviModel> entries);

    /// Entries to a line for `count` entries.
    static long columnsFor(std::size_t count);
    /// The frame of entry `index` of `count` on a screen `screenWidth` wide.
    static platform::ui::Rect buttonFrame(std::size_t index, std::size_t count, double screenWidth);

    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "ClassifyNaviCell"; }
};

}  // namespace vomo
