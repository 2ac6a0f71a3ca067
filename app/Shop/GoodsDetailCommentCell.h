#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// A goods comment row (the commenter's picture, name, a line under it and the comment), kept for a detail
/// layout no screen shows now. Whoever shows it fills the views; the cell has no behaviour of its own.
class GoodsDetailCommentCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailCommentCell";

    explicit GoodsDetailCommentCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::ImageView> img;
    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<platform::ui::Label> subTitle;
    std::shared_ptr<platform::ui::Label> desc;

    std::string className() const override { return "GoodsDetailCommentCell"; }
};

}  // namespace vomo
