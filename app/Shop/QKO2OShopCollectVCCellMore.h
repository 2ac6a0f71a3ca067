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

class QKO2OShopCollectVCCellMoreDelegate;

/// The shop row heading a shop's goods on a category page: the shop picture, the shop's name in bold and
/// "进店逛逛" at the right, whose tap goes to the delegate, held weakly. Laid out for the screen's width
/// when made.
class QKO2OShopCollectVCCellMore : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "QKO2OShopCollectVCCellMore";

    explicit QKO2OShopCollectVCCellMore(std::string reuseIdentifier = kReuseIdentifier);

    std::string shopName;
    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Button> moreBtn;
    std::weak_ptr<QKO2OShopCollectVCCellMoreDelegate> delegate;

    void setShopName(std::string name);

    std::string className() const override { return "QKO2OShopCollectVCCellMore"; }
};

}  // namespace vomo
