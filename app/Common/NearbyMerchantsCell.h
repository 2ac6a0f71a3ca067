#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class RatingBar;

/// One shop of a nearby shops list: its picture on the left, its name, stars, a description line and an
/// address line beside it. The cell only lays its views out; the list that shows it fills them, hides
/// what it does not use and decides the row's height and what a tap does.
class NearbyMerchantsCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "NearbyMerchantsCell";

    NearbyMerchantsCell();

    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<RatingBar> starsBar;
    std::shared_ptr<platform::ui::Label> descLbl;
    std::shared_ptr<platform::ui::ImageView> imgV;
    std::shared_ptr<platform::ui::Label> addressLbl;

    std::string className() const override { return "NearbyMerchantsCell"; }
};

}  // namespace vomo
