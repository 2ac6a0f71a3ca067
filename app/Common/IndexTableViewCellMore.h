#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace vomo {

/// The title row list screens put above a group of rows ("为你推荐", "附近商家%@个"). It has no behaviour
/// of its own; the screens set the title's text. Tables make it under "IndexTableViewCellMore".
class IndexTableViewCellMore : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexTableViewCellMore";

    IndexTableViewCellMore();

    std::shared_ptr<platform::ui::Label> moreTitleLbl;

    std::string className() const override { return "IndexTableViewCellMore"; }
};

}  // namespace vomo
