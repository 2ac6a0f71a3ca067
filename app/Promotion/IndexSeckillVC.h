#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/LocationModel.h"
#include "app/Models/ProductListModel.h"
#include "app/Promotion/SeckillGoodsModel.h"
#include "app/Promotion/SeckillListCellDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

/// The flash-sale list (segue "pushtoSeckillVC" from the home page): a header row with the banner, the
/// advertising line, the running sale's countdown and up to three time slots (`SeckillListCell`), then
/// the goods of the running sale or of the slot the shopper tapped, ten to a page (`SeckillGoodListCell`).
/// A goods row, or the button of a goods that can be bought now, opens the goods detail.
///
/// Loads go out without a slot (the back end's running sale, whose slots replace the header's) or with
/// the kept slot. A refresh, a slot tap and the countdown's end each start a new generation of loads; a
/// reply to an older generation is dropped, and a load-more asked for while a new list is on its way waits
/// for that list. The countdown counts to the deadline fixed when the reply came. A sale that had already
/// ended when it was loaded reloads once at its end; a reload that brings such a sale again does not reload
/// again. Requests are not cancelled: a reply holds the screen until it comes, and a covered screen
/// applies it without its indicator and its visible-only messages.
class IndexSeckillVC : public BaseViewController,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate,
                       public SeckillListCellDelegate {
  public:
    static constexpr double kBackToTopShowOffset = 50;

    ~IndexSeckillVC() override;

    /// The navigation title, set by the opener.
    std::string titileStr;
    void setTitileStr(std::string title);

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<LocationModel> locationModel;
    std::vector<ProductListModel> seckillArray;
    /// The slots of the last reply loaded without a slot.
    std::vector<SeckillGoodsModel> grabeTimesArray;
    /// The "obj" of the last successful reply.
    nlohmann::json allDic = nlohmann::json::object();
    /// The banner record; only its `imgUrl` is used.
    ProductListModel grabeTime;
    /// The kept slot: empty for the back end's running sale.
    std::string timeId;
    long pageNo = 1;
    long pageSize = 10;
    /// Whether the next refresh replaces the goods (set by the triggers, carried by each load).
    bool refreshBool = false;
    /// Another screen covers this one.
    bool isHideWaitViewBool = false;
    ProductListModel tempProductListModel;
    std::shared_ptr<platform::ui::Button> topBtn;
    double lastContentOffset = 0;

    // Loads.
    void getSeckillData();
    void getSeckillDataChooseBtn(const std::string& slotId);
    /// Pull-to-refresh, "seckillListFuc" and the error view's button.
    void refreshData();
    /// The load-more footer.
    void loadMore();
    /// The empty state: "cat" and "目前没有秒杀活动,敬请期待。。", no button.
    void noSeckillAct();
    void errorBtnClick(platform::ui::Responder* sender) override;

    // Rows and buttons.
    void seckillGoodBtnClick(platform::ui::Button& sender);
    /// The back-to-top button.
    void doSomething();
    void seckillListCellBtnClick(platform::ui::Button& sender) override;
    void seckillListTimeOut() override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    /// The "cat" picture of the empty state (null until first shown).
    const std::shared_ptr<platform::ui::ImageView>& catImage() const { return catImage_; }

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    /// Which load a reply answers.
    struct LoadStamp {
        std::uint64_t generation = 0;
        bool withSlot = false;
        bool replace = false;
        long page = 1;
    };

    void send(const std::string& slotId, bool withSlot);
    void handleReply(const nlohmann::json& reply, const LoadStamp& stamp);
    void applyList(const nlohmann::json& obj, const LoadStamp& stamp);
    void showLoadFailure(const nlohmann::json& reply);
    void endRefreshing();
    void showTable();
    void openGoods(const ProductListModel& goods);

    /// Moves on at every load that replaces the list; replies to older loads are dropped.
    std::uint64_t generation_ = 0;
    /// A replacing load is out: a load-more now would append to a list about to be replaced.
    bool replacing_ = false;
    bool tableConnected_ = false;
    /// The loop time at which the loaded sale's countdown ends.
    double deadline_ = 0;
    /// The loaded sale had ended when it came ("timeRemain" of −1000 or less).
    bool loadedSaleEnded_ = false;
    /// A reload has gone out for such a sale.
    bool reloadedForEndedSale_ = false;
    std::shared_ptr<platform::ui::ImageView> catImage_;
    std::weak_ptr<platform::ui::View> hud_;
    platform::foundation::NotificationCenter::Token refreshObserver_;
};

}  // namespace vomo
