#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A row of the customer-service message list: the shop's head picture and name.
class XnKeFuMessageCell : public platform::ui::TableViewCell {
  public:
    explicit XnKeFuMessageCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::ImageView> headImgView;
    std::shared_ptr<platform::ui::Label> kefuNameLab;

    std::string className() const override { return "XnKeFuMessageCell"; }
};

}  // namespace vomo
