#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// The nearby shops tab (root of "Second"): the shops the back end lists for the delivery city, one row
/// each with its picture and name; a row opens that shop's home page ("First"/"SellerHome").
///
/// Every load goes through `loadData` and asks for the city's first 1000 shops at once; each reply
/// replaces the whole list (read from "obj" itself), so of two loads under way the reply that comes last
/// decides. The page reloads on a pull-down, on "UserHasChangeAddress" (reading the cached location
/// again) and from its error view's button, whatever the error. Requests are never cancelled: a
/// completion holds the page until its reply comes, and a late reply still updates the list.
class NearbyVC : public BaseViewController,
                 public platform::ui::TableViewDataSource,
                 public platform::ui::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 90;
    static constexpr const char* kPageSize = "1000";

    ~NearbyVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The shops of the last reply, in reply order.
    std::vector<std::shared_ptr<MerchantModel>> merchantsArray;
    /// Whose city and coordinates are asked for; null when no location is cached.
    std::shared_ptr<LocationModel> locationModel;

    /// Asks for the shops of `city` around `locationModel`.
    void loadData(const std::optional<std::string>& city);
    /// The pull-down: the kept location again.
    void refreshData();
    void userHasChangeAddress();
    /// Reads the envelope of a shops reply into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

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
    void handleReply(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);
    std::optional<std::string> city() const;

    platform::foundation::NotificationCenter::Token addressObserver_;
};

}  // namespace vomo
