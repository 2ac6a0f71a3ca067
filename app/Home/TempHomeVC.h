#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapRecords.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class CurrentPlaceLocator;

/// An older home page ("First"/"TempHomeVC"; no screen of the app opens it): the delivery address in the
/// navigation bar ("送至: …"), located as the home page locates the shopper, and under it the shops of
/// the address's city, each opening its shop home.
///
/// The cached delivery location, when there is one, names the page and loads its shops at once; locating
/// then runs but its result does not replace it. Without one, the geocoded fix becomes the cached location.
/// Every load asks for the city's first 1000 shops; a reply without a transport error replaces the list
/// (read from "obj"."pageFinder"."rows", or from "obj" itself as the sample back end answers). Requests are
/// not cancelled: a completion holds the page until its reply.
class TempHomeVC : public BaseViewController,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate,
                   public SwitchAddressVCDelegate,
                   public platform::ui::AlertViewDelegate,
                   public platform::services::LocationManagerDelegate {
  public:
    static constexpr double kRowHeight = 90;
    static constexpr long kShopsLoaded = 200;
    static constexpr long kSystemLocateFailed = 203;
    static constexpr long kLocateFailed = 204;
    static constexpr long kServicesOffAlertTag = 10000;
    static constexpr long kNotAuthorisedAlertTag = 10001;
    static constexpr const char* kNoShopsText = "您当前位置2公里内,没有门店可提供到家服务,请切换其他地址";

    TempHomeVC();
    ~TempHomeVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::vector<std::shared_ptr<MerchantModel>> merchantsArray;
    /// The location shown on the address button and asked for.
    std::shared_ptr<LocationModel> locationModel;
    /// The cached delivery location as last read; null when none is cached.
    std::shared_ptr<LocationModel> locationModelFromCache;
    std::unique_ptr<platform::services::LocationManager> locationManager;
    std::unique_ptr<CurrentPlaceLocator> locator;
    std::shared_ptr<platform::ui::Button> addrBtn;
    /// Set by "重新定位"; the next geocode answer names the page after the cached location again.
    bool needInvokeLocationAgain = false;

    void loadData(const std::shared_ptr<LocationModel>& model);
    void refreshData();
    void userHasChangeAddress();
    void leftBtnClick();
    /// Sets the address title and puts the arrow right of it.
    void adjustAddrBtnArrow(const std::string& title);
    void errorHandle(long status, const std::string& errorDesc);
    void errorBtnClick(platform::ui::Responder* sender) override;

    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override;
    void didChangeAuthorizationStatus(platform::services::LocationManager& manager, int status) override;
    void didFailWithError(platform::services::LocationManager& manager,
                          const platform::foundation::Error& error) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    std::shared_ptr<TempHomeVC> self();
    void initBarButtonItem();
    void handleReply(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);
    void showPermissionAlert(long tag);
    void startLocating();
    void located(platform::services::LocationCoordinate2D point);
    void geocodeSent(bool accepted);
    void locatingFailed();
    void geocoded(const platform::services::ReverseGeoCodeResult& result, int errorCode);
    void hideOwnLoading();

    platform::foundation::NotificationCenter::Token addressObserver_;
    /// Shop loads sent and not answered yet; their answer takes the spinner away.
    int loadsInFlight_ = 0;
};

}  // namespace vomo
