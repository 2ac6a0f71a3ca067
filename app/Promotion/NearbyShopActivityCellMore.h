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

class NearbyShopActivityCellMoreDelegate;
class ShopListModel;

/// The header row of a shop in the nearby limited-purchase list: a white card, rounded at its top-left
/// corner only, with the shop's icon, its name and the button "进店逛逛", over a light grey line. Built in
/// code at the screen's width and the table's default row height. The button hands the row's shop to the
/// delegate (held weakly).
class NearbyShopActivityCellMore : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "NearbyShopActivityCellMore";

    explicit NearbyShopActivityCellMore(std::string reuseIdentifier = kIdentifier);
    ~NearbyShopActivityCellMore() override;

    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::Button> moreBtn;
    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::View> cornerView1;
    std::shared_ptr<ShopListModel> shopListModel;
    std::weak_ptr<NearbyShopActivityCellMoreDelegate> delegate;

    const std::string& shopName() const { return shopName_; }
    /// Keeps the name and shows it.
    void setShopName(std::string name);

    void btnClick();

    std::string className() const override { return "NearbyShopActivityCellMore"; }

  private:
    std::string shopName_;
};

}  // namespace vomo
