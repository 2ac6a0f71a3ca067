#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Checkout/LifeServiceDateCellDelegate.h"
#include "app/Common/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class LifeServiceModel;
class SelectPaymentAndDistributionDelegate;
class SupportServiceTime;

/// The payment and delivery picker of a pending order (destination of the order confirmation's segue
/// "pushtoselectpaymentanddistribution"): the shopper chooses the pay type and either the delivery type
/// (ordinary shop, "*选择支付和送货方式", saved with "保存修改") or the service date and time slot
/// (life-service shop, "支付和服务时间", "确定"). The choices are written into the options dictionary it is
/// given (`dic`, the confirmation's own object). On confirmation an ordinary order's delivery type is first
/// saved on the back end, whose new amounts go into the dictionary; then the dictionary goes to the
/// delegate and the picker pops itself. Backing out hands nothing back.
///
/// It cancels its requests before it disappears; a save cancelled that way ends silently.
class SelectPaymentAndDistribution : public BaseViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public LifeServiceDateCellDelegate {
  public:
    static constexpr long kFirstPayButtonTag = 9000;
    static constexpr long kFirstDeliveryButtonTag = 9002;
    static constexpr long kFirstSlotButtonTag = 8000;
    /// Delay of the show-and-hide rule after the page loads.
    static constexpr double kRuleDelay = 0.1;

    SelectPaymentAndDistribution();
    ~SelectPaymentAndDistribution() override;

    // Inputs.
    std::string orderNo;
    /// The confirmation's options dictionary, edited in place.
    std::shared_ptr<nlohmann::json> dic;
    std::shared_ptr<LifeServiceModel> lifeService;
    std::weak_ptr<SelectPaymentAndDistributionDelegate> delegate;

    /// The index of the service date whose slots are listed.
    std::int64_t selectInt = 0;
    /// The service dates in rows of three.
    std::vector<std::vector<std::shared_ptr<SupportServiceTime>>> supportServiceDateArr;
    std::shared_ptr<platform::ui::TableView> mTableView;

    /// Shows the delivery buttons that allow the chosen pay type and the pay buttons the options' code list
    /// allows, then reloads.
    void hidePaymentAndDistribution();
    /// A pay (tags 9000, 9001) or delivery (9002, 9003) button.
    void clickBtn(platform::ui::Button& sender);
    /// A slot button (8000 + k).
    void clickServiceTimeBtn(platform::ui::Button& sender);
    void savePaymentAndDistribution();
    void lifeServiceDateCellBtnClick(SupportServiceTime& date) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

  private:
    bool isLifeService() const;
    /// The footer section: the one holding the confirm button.
    long footerSection() const;
    /// The button with `tag` among the table's rows, or null.
    platform::ui::Button* buttonWithTag(long tag) const;
    void drawChoice(platform::ui::Button& button, bool chosen) const;
    void fillPayCell(platform::ui::TableViewCell& cell);
    void fillDeliveryCell(platform::ui::TableViewCell& cell);
    void fillSlotCell(platform::ui::TableViewCell& cell, std::size_t slot);
    void handOver();
    void handleSaveReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);

    std::shared_ptr<platform::ui::View> footerView_;
};

}  // namespace vomo
