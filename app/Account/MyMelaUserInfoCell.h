#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

/// The "my" centre's first row: a background picture, the avatar, the shopper's name (or the login hint)
/// and a login badge. The whole row is the tap target, so the badge takes no touches of its own.
class MyMelaUserInfoCell : public platform::ui::TableViewCell {
  public:
    explicit MyMelaUserInfoCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::ImageView> avartarImgView;
    std::shared_ptr<platform::ui::Label> nameLbl;
    std::shared_ptr<platform::ui::Button> loginBtn;

    std::string className() const override { return "MyMelaUserInfoCell"; }
};

}  // namespace vomo
