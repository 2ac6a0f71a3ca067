#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A row with a title and a telephone number; registered with the "my" centre's table, shown by no row.
class MyMelaTelephoneCell : public platform::ui::TableViewCell {
  public:
    explicit MyMelaTelephoneCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::Label> tTitleLbl;
    std::shared_ptr<platform::ui::Label> telephoneLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;

    std::string className() const override { return "MyMelaTelephoneCell"; }
};

}  // namespace vomo
