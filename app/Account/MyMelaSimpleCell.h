#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A plain row of the "my" centre: an icon and a title, with a disclosure arrow.
class MyMelaSimpleCell : public platform::ui::TableViewCell {
  public:
    explicit MyMelaSimpleCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::Label> tTitleLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;

    std::string className() const override { return "MyMelaSimpleCell"; }
};

}  // namespace vomo
