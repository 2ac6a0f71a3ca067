#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// The title row of a promotion group on the shop home: the group's words in `titleLbl` (set by the
/// owner), a badge picture by the group's "type", and "more" with an arrow.
class HomeGoodsHeaderCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "HomeGoodsHeaderCell";

    explicit HomeGoodsHeaderCell(std::string reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Label> moreLbl;
    std::shared_ptr<platform::ui::ImageView> rightArrowImg;
    /// The promotion group ({"type", "words"}), as given.
    nlohmann::json dataDic;

    /// Keeps the group and sets the badge by its "type": 2 "限购", 3 "满减", 0 or another value hidden;
    /// 1 or no "type" leave the badge as it is.
    void setDataDic(nlohmann::json dic);

    std::string className() const override { return "HomeGoodsHeaderCell"; }
};

}  // namespace vomo
