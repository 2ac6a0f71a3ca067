#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Common/BaseViewController.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell1Delegate.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell2Delegate.h"
#include "app/Shop/ShopConsult.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

class MerchantModel;

/// A shop's information ("Second"/"QKO2OSellerHomeInfoVC", opened from the shop home's header row with
/// `outletId`): a header with logo, name and monthly sales, the shop's promotion tags, and its address,
/// opening times, consult channels and business licence.
///
/// The page loads the shop home reply once, when its view loads, and never cancels it: the completion holds
/// the page until it has run. The chat record is sent through the consult's own client and holds the page
/// weakly.
class QKO2OSellerHomeInfoVC : public BaseViewController,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate,
                              public QKO2OSellerHomeInfoVCCell1Delegate,
                              public QKO2OSellerHomeInfoVCCell2Delegate,
                              public platform::ui::AlertViewDelegate {
  public:
    static constexpr double kHeaderRowHeight = 90;
    static constexpr double kSectionHeaderHeight = 40;
    static constexpr double kInfoRowHeight = 160;
    static constexpr double kInfoRowHeightWithoutConsult = 120;
    static constexpr long kPhoneAlertTag = ShopConsult::kPhoneAlertTag;

    QKO2OSellerHomeInfoVC();
    ~QKO2OSellerHomeInfoVC() override;

    // Input.
    std::string outletId;

    /// The shop of the reply's "obj"."outletInfo"; null until a reply carried one (no sections till then).
    std::shared_ptr<MerchantModel> merchantModel;
    /// The shop's promotion tags, each {"type", "words"}.
    nlohmann::json promotionArray = nlohmann::json::array();
    std::optional<std::string> outletIdStr;
    std::optional<std::string> xnSettingIdStr;
    long long salesVolumeOfMonth = 0;

    std::shared_ptr<platform::ui::TableView> mTableView;

    void loadData();
    void errorBtnClick(platform::ui::Responder* sender) override;

    void sellerHomeInfoVCCell1BtnClick(platform::ui::Button& sender, const nlohmann::json& dic) override;
    void sellerHomeInfoVCCell2BtnClick(platform::ui::Button& sender,
                                       const std::shared_ptr<MerchantModel>& model) override;
    void onlineAdviceClick();
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    enum class Section { Header, Promotions, Information };
    Section sectionAt(long section) const;
    void readReply(const nlohmann::json& reply);
    void showToast(const std::string& text);
    std::shared_ptr<platform::ui::ViewController> instantiate(const std::string& file,
                                                              const std::string& identifier) const;

    ShopConsult consult_{"QKO2OSellerHomeInfoVC addRecordXnMess"};
};

}  // namespace vomo
