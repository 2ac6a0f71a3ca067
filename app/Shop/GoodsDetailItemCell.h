#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// A goods detail row of a picture and a title, kept for a detail layout no screen shows now. Whoever shows
/// it fills both; the cell has no behaviour of its own.
class GoodsDetailItemCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailItemCell";

    explicit GoodsDetailItemCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::ImageView> img;
    std::shared_ptr<platform::ui::Label> title;

    std::string className() const override { return "GoodsDetailItemCell"; }
};

}  // namespace vomo
