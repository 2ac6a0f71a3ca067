#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// The goods detail's shop row: the shop's name (a button over it enters the shop), the consult button with
/// its picture and the enter-shop button. The goods detail sets the texts, pictures and actions; the cell
/// only gives its two buttons their frame look and their width for the screen.
class GDSectionThirdCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GDSectionThirdCell";

    explicit GDSectionThirdCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::Label> shopNameTitile;
    std::shared_ptr<platform::ui::Button> consultationBtn;
    std::shared_ptr<platform::ui::ImageView> consultationImgV;
    std::shared_ptr<platform::ui::Button> shopNameBtn;
    std::shared_ptr<platform::ui::Button> inSellerHomeBtn;
    /// The widths of the consult and enter-shop buttons.
    double btnWigth = 160;
    double btn2Width = 160;

    /// Rounds and borders both buttons and fits their width to a 320- or 414-point screen.
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::string className() const override { return "GDSectionThirdCell"; }
};

}  // namespace vomo
