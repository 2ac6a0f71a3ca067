#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/Common/BWCustomViewController.h"
#include "platform/foundation/Error.h"
#include "platform/services/UnionPayService.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::foundation {
class Notification;
}  // namespace platform::foundation

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

class RequestManager;

/// The online payment page ("Third"/"SelectPayTypeTableVC", also the destination of
/// "pushtoselectonlinepaytype"): the order number and amount, and a row per payment service (WeChat Pay and
/// Alipay; the UnionPay row stays unlisted). A tap asks the back end for the service's signed payment data
/// with a new `RequestManager`, hands it to the service's client and waits for the result, from the
/// client's call-back or from the app shell's notification ("AlipaySuccess", "WeixinPaySuccess").
///
/// A success brings the shopper to the order list on the last tab and takes the page out of its stack
/// (`dealNaviStack`). The page reacts only to results of a payment it started itself and is still waiting
/// for, and handles each payment's success once, however many ways it is told.
class SelectPayTypeTableVC : public BWCustomViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::services::UnionPayDelegate {
  public:
    static constexpr double kRowHeight = 57;

    SelectPayTypeTableVC();
    ~SelectPayTypeTableVC() override;

    // Inputs.
    std::string orderNo;
    /// The amount as the opener formatted it (two decimals); shown only.
    std::string price;

    /// The UnionPay transaction number of the last UnionPay start.
    std::string unionPayTN;
    /// The newest payment's client; a new one for every payment.
    std::shared_ptr<RequestManager> requestManager;
    std::shared_ptr<platform::ui::TableView> mTableView;

    void sendWXPay();
    void sendAlipay();
    /// Not reachable from the table (its row is not listed).
    void sendUnionPay();
    /// "WeixinPaySuccess": 0 succeeds, -2 was cancelled, any other code failed.
    void payState(const platform::foundation::Notification& notification);
    /// A result of the Alipay client's pay call ("resultStatus").
    void alipayResult(const nlohmann::json& resultDic);
    /// The success handling: the order list on the last tab, this page's stack cut to the cart or popped
    /// to its second screen (with "RefreshMyOrderList").
    void dealNaviStack();
    void UPPayPluginResult(const std::string& result) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    enum class Waiting { Nothing, Alipay, WeChat };

    /// The payment data of a reply that can be handed to a client, or none after telling the shopper why
    /// not. `fields` are the keys of "obj" the client needs.
    const nlohmann::json* paymentData(const nlohmann::json& reply,
                                      const std::optional<platform::foundation::Error>& error,
                                      std::initializer_list<const char*> fields);
    void startRequest();
    /// Ends the wait for a payment's result; true when the page was waiting for `service`.
    bool stopWaiting(Waiting service);

    Waiting waiting_ = Waiting::Nothing;
    /// The number of the payment this page waits for; the app's latest payment has `latestPayment_`.
    std::uint64_t payment_ = 0;
    static std::uint64_t latestPayment_;
};

}  // namespace vomo
