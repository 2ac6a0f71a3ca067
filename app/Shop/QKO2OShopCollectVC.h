#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/QKO2OShopCollectVCCellDelegate.h"
#include "app/Shop/QKO2OShopCollectVCCellMoreDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

class QKO2OShopCollectionMasterVC;

/// One category page of a product-category collection, made by the collection's page view from its class
/// name with the category number as `parameter`: the nearby shops selling goods of that category, each a
/// section of a shop row and rows of up to three goods. Being no child of the collection, the page reaches
/// it as the top-most screen: for the collection number, to push, to show messages and to set the cart
/// badge; it sends nothing when the top-most screen is not a collection.
class QKO2OShopCollectVC : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public QKO2OShopCollectVCCellMoreDelegate,
                           public QKO2OShopCollectVCCellDelegate {
  public:
    static constexpr double kShopRowHeight = 40;
    static constexpr double kBottomInset = 108;

    ~QKO2OShopCollectVC() override;

    /// The category number, set by the page view.
    std::string parameter;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<LocationModel> locationModel;
    /// One shop dictionary per section.
    std::vector<nlohmann::json> shopInfoDicsArray;
    /// Per section, its goods rows of up to three.
    std::vector<std::vector<std::vector<std::shared_ptr<GoodsModel>>>> dataArray;

    void loadData();
    /// Reads a load's or an add to the cart's reply (null when none came) into the error view.
    void pageReplyHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    /// From the top-most screen: the page itself is presented by nothing.
    void modalToLogin(platform::ui::Responder* sender) override;

    /// A goods row's height on a screen `screenWidth` wide.
    static double goodsRowHeight(double screenWidth);
    /// The badge text of a cart quantity: its whole part as its two-decimal price text reads.
    static std::string badgeText(double quantity);

    void shopCollectVCCellMoreBtnClick(platform::ui::Button& sender,
                                       const platform::ui::TouchEvent& event) override;
    void shopCollectVCCellBtnClick(platform::ui::Button& sender,
                                   const platform::ui::TouchEvent& event) override;
    void shopCollectVCCellAddToCartBtnClick(platform::ui::Button& sender,
                                            const platform::ui::TouchEvent& event) override;
    void addToCart(const GoodsModel& goods);

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;

  protected:
    void viewDidLoad() override;

  private:
    /// The collection on top, or null.
    static QKO2OShopCollectionMasterVC* collection();
    void applyReply(const nlohmann::json& reply);
    /// The goods under a tapped control of a goods row, its column given by `tag` − `tagBase`.
    std::shared_ptr<GoodsModel> goodsAt(const platform::ui::TouchEvent& event, long tag, long tagBase) const;

    std::weak_ptr<platform::ui::View> hud_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
