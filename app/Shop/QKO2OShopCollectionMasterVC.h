#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/ClassifyNaviModel.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Button;
class Label;
class ImageView;
}  // namespace platform::ui

namespace vomo {

class ButtonBadge;
class HYPageView;

/// A product-category collection (pushed from the home page with its number and title): one tab per
/// named category of the collection, each a `QKO2OShopCollectVC` page listing the nearby shops with their
/// goods, and a drop-down grid of every category under the strip's arrow. The cart button in the bar
/// carries the cart badge the pages set. Nothing loads without a cached location. The tabs and the grid
/// are built from the first reply that names a category, and never again.
class QKO2OShopCollectionMasterVC : public BaseViewController {
  public:
    static constexpr const char* kPageClassName = "QKO2OShopCollectVC";
    static constexpr long kGridLabelTag = 9999;
    static constexpr const char* kArrowName = "切换分类箭头";

    QKO2OShopCollectionMasterVC();
    ~QKO2OShopCollectionMasterVC() override;

    /// Set by the opener before the push.
    std::string productCategoryCollectNo;
    std::shared_ptr<LocationModel> locationModel;
    std::vector<ClassifyNaviModel> cateModels;
    std::shared_ptr<HYPageView> pageView;
    std::shared_ptr<platform::ui::Button> backgroundBtn;
    std::shared_ptr<platform::ui::View> dropDownView;
    std::shared_ptr<platform::ui::Button> rightBtn1;
    /// The cart badge on `rightBtn1`.
    std::unique_ptr<ButtonBadge> rightBtn1Badge;

    void loadData();
    /// Reads a reply (null when none came) into the error view: a failure, or the empty collection.
    void collectionReplyHandle(const nlohmann::json& reply,
                               const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

    /// The arrow: opens or closes the grid.
    void showOrHihe();
    /// The overlay under the open grid.
    void hideGrayBG();
    /// A category of the grid: moves the strip to it and closes the grid.
    void selectBtnClick(platform::ui::Button& sender);
    void rightBtnClick();

    /// The grid's rows and the frame of category button `index` on a screen `screenWidth` wide.
    static long gridRows(std::size_t count);
    static platform::ui::Rect gridButtonFrame(std::size_t index, double screenWidth);

    /// The grid's category buttons, in category order.
    const std::vector<std::shared_ptr<platform::ui::Button>>& gridButtons() const { return gridButtons_; }
    /// The "cat" picture of the empty collection (null until first shown).
    const std::shared_ptr<platform::ui::ImageView>& catImage() const { return catImage_; }

  protected:
    void viewDidLoad() override;

  private:
    void applyReply(const nlohmann::json& reply);
    void buildPageView();
    void buildDropDown();
    void setGridOpen(bool open);
    void recolourGrid();

    std::vector<std::shared_ptr<platform::ui::Button>> gridButtons_;
    std::shared_ptr<platform::ui::ImageView> catImage_;
    std::weak_ptr<platform::ui::View> hud_;
};

}  // namespace vomo
