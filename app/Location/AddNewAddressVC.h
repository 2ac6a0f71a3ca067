#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/Common/BaseViewController.h"
#include "app/Location/AddNewAddressCell1Delegate.h"
#include "app/Location/SelectAddressByMapDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class AddNewAddressVCDelegate;
class LocationModel;

/// The form that adds a delivery address (`addOrEdit` 1) or edits `locationModel` (`addOrEdit` 0): the
/// place picked on the map, the detail, the contact name and the mobile number. "保存" checks the form and
/// sends the add or update request; on success it tells `delegate`, posts "UserAddNewAddressSuccess" and
/// pops itself.
///
/// A tap on "保存" while the keyboard is up ends editing first and sends once the keyboard is down, so the
/// fields have stored their texts. One tap sends at most one request, and only after the form passed its
/// checks; the wish to save is dropped as soon as a request goes out, on a failed check and when the screen
/// starts to disappear.
///
/// Requests are not cancelled when the screen disappears: their completions hold the screen until they
/// have run. Opened from "First"/"AddNewAddressVC" or the address list's segue; the opener sets
/// `addOrEdit`, `locationModel` and `delegate` before the view loads.
class AddNewAddressVC : public BaseViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public platform::ui::TextFieldDelegate,
                        public AddNewAddressCell1Delegate,
                        public SelectAddressByMapDelegate {
  public:
    static constexpr long kInvalidFieldAlertTag = 9999;

    ~AddNewAddressVC() override;

    long addOrEdit = 1;
    std::shared_ptr<LocationModel> locationModel;
    std::weak_ptr<AddNewAddressVCDelegate> delegate;
    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The form: "address" (the place), "detailAddress", "name", "phone", the region texts and codes and,
    /// once known, "lat"/"lng", plus "addressNo" and "isDefault" of an edited address.
    std::map<std::string, std::string> addrDic;
    std::shared_ptr<LocationModel> passbackLocationModel;
    std::shared_ptr<platform::ui::Button> saveButton;

    void saveAddress();
    void keyboardDidDisappear();

    void addNewAddressCell1BtnClick(platform::ui::Button& sender) override;
    void selectAddressByMapPoiCellClick(const std::shared_ptr<LocationModel>& model) override;
    void textFieldDidBeginEditing(platform::ui::TextField& textField) override;
    void textFieldDidEndEditing(platform::ui::TextField& textField) override;
    void errorBtnClick(platform::ui::Responder* sender) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView&, long section) override;
    double heightForFooterInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                               long section) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void fillForm();
    /// The message of the first field that fails its check, or nothing when the form may be sent.
    std::optional<std::string> invalidFieldMessage() const;
    void showInvalidField(const std::string& message);
    /// The place and the detail as one text, the way the back end stores it.
    std::string addressText() const;
    void sendSave();
    void handleSaveReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);

    bool wantToSaveAddr_ = false;
    bool textfieldHasEdit_ = false;
    bool requestFaild_ = false;
    std::shared_ptr<platform::ui::View> footerView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
    platform::foundation::NotificationCenter::Token keyboardObserver_;
};

}  // namespace vomo
