#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace vomo {

/// The service description row of a life-service goods. The goods detail puts the whole service text into
/// `serviceContentLab` and sets that label's height; the other labels stay empty.
class LifeServiceGoodsDetailCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "LifeServiceGoodsDetailCell";

    explicit LifeServiceGoodsDetailCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::Label> serviceAreaLab;
    std::shared_ptr<platform::ui::Label> serviceContentLab;
    std::shared_ptr<platform::ui::Label> serviceLengthLab;
    std::shared_ptr<platform::ui::Label> serviceTimeTextLab;

    std::string className() const override { return "LifeServiceGoodsDetailCell"; }
};

}  // namespace vomo
