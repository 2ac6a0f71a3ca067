/*
 * Drives the add-or-edit address form. `fillForm` seeds `addrDic` and the three rows show it. Text
 * fields write back into it when editing ends, and a map pick overwrites the place and region
 * entries. A save tap runs `saveAddress`. If the keyboard has to come down first, the
 * keyboard-hidden observer finishes the save in `keyboardDidDisappear`. Either path checks the
 * form with `invalidFieldMessage` and then calls `sendSave`, which chooses the add or edit request
 * by `addOrEdit`. `handleSaveReply` closes the flow and records whether the request failed, and
 * that flag changes how the next tap behaves.
 */
#include "app/Location/AddNewAddressVC.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/AddNewAddressCell1.h"
#include "app/Location/AddNewAddressCell2.h"
#include "app/Location/AddNewAddressVCDelegate.h"
#include "app/Location/SelectAddressByMap.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8Text.h"
#include "platform/ui/View.h"

namespace vomo {

namespace foundation = platform::foundation;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;

namespace {

constexpr const char* kMapSegue = "pushtolocationaddrbymap";

// Splits a stored address into its place part. For example, "PlaceX 3F" gives "PlaceX", and a text
// without a space comes back whole.
std::string beforeFirstSpace(const std::string& text) {
    const auto space = text.find(' ');
    return space == std::string::npos ? text : text.substr(0, space);
}

// The detail part of the same split. "PlaceX 3F" gives "3F", and a text without a space gives an
// empty detail.
std::string afterFirstSpace(const std::string& text) {
    const auto space = text.find(' ');
    return space == std::string::npos ? std::string{} : text.substr(space + 1);
}

// Formats with "%f", so there are always six decimals: 31.2 becomes "31.200000". The edit request
// later turns these texts back into floats.
std::string coordinateText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// White space and line breaks as the platform's character set knows them, the wide ones included (a
// full-width blank is what a Chinese keyboard types).
bool isBlank(const std::string& text) {
    // A text with no code points, the empty one included, passes every character and so counts as
    // blank.
    for (const char32_t c : platform::ui::Utf8Text::codePoints(text)) {
        const bool blank = c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                           c == 0x205F || c == 0x3000;
        if (!blank) {
            return false;
        }
    }
    return true;
}

// Gives an empty text for a key the form lacks, so reading a field never inserts it into
// `addrDic`.
std::string formText(const std::map<std::string, std::string>& form, const std::string& key) {
    const auto found = form.find(key);
    return found == form.end() ? std::string{} : found->second;
}

}  // namespace

// The cells and text fields keep plain pointers to this screen, so every visible one is cut loose
// before the screen is destroyed. The save button's target is removed for the same reason.
AddNewAddressVC::~AddNewAddressVC() {
    if (saveButton) {
        saveButton->removeTarget(this);
    }
    if (mTableView) {
        for (const auto& cell : mTableView->visibleCells()) {
            if (auto* place = dynamic_cast<AddNewAddressCell1*>(cell.get())) {
                place->delegate = nullptr;
                place->addressTF->delegate = nullptr;
            } else if (auto* person = dynamic_cast<AddNewAddressCell2*>(cell.get())) {
                for (const auto& field : {person->nameTF, person->phoneTF}) {
                    if (field) {
                        field->delegate = nullptr;
                    }
                }
            }
        }
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void AddNewAddressVC::loadView() {
    BaseViewController::loadView();
    mTableView = TableView::create(tableFrameBelowBars(), TableView::Style::Grouped);
    mTableView->autoresizingMask = platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight;
    // The place row is built by its default constructor. The two text rows share one factory that
    // passes the identifier on, and that identifier is what makes the cell a name row or a phone
    // row.
    mTableView->registerPrototype(AddNewAddressCell1::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<AddNewAddressCell1>(); });
    for (const char* identifier :
         {AddNewAddressCell2::kNameIdentifier, AddNewAddressCell2::kPhoneIdentifier}) {
        mTableView->registerPrototype(identifier, [](const std::string& reuseIdentifier) {
            return std::make_shared<AddNewAddressCell2>(reuseIdentifier);
        });
    }
    view()->addSubview(mTableView);
}

void AddNewAddressVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Only `addOrEdit` 1 counts as adding. Any other value gives the edit title.
    setTitle(addOrEdit == 1 ? "新增收货地址" : "编辑收货地址");
    requestFaild_ = false;
    // The form has to be filled before `reloadData` below, because each row reads its text from
    // `addrDic`.
    fillForm();

    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    footerView_ = platform::ui::View::create(Rect{0, 0, width, 70});
    footerView_->setBackgroundColor(Color::clearColor());
    saveButton =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{0, 0, width - 50, 40});
    // Centres the button in the 70-point footer: x = width/2 and y = 35, which is half of 70.
    saveButton->setCenter({width / 2, 35});
    saveButton->setBackgroundColor(Color::colorWithRGB255(225, 70, 50, 1));
    saveButton->setTitle("保存", Control::Normal);
    saveButton->setTitleColor(Color::whiteColor(), Control::Normal);
    saveButton->titleLabel().font = platform::ui::Font::systemFontOfSize(16);
    saveButton->layer().cornerRadius = 4;
    saveButton->layer().masksToBounds = true;
    saveButton->addTarget(this, "saveAddress:", Control::TouchUpInside, [this](Control&) { saveAddress(); });
    footerView_->addSubview(saveButton);

    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();

    auto& center = foundation::NotificationCenter::defaultCenter();
    // A login or logout anywhere in the app hides this screen's error view.
    loginObserver_ =
        center.addObserver("UserLoginOrLogoutSuccess", nullptr,
                           [this](const foundation::Notification&) { errorTipView->setHidden(true); });
    // When the keyboard finishes hiding, a save that was waiting for it goes ahead.
    keyboardObserver_ =
        center.addObserver(platform::ui::Keyboard::DidHideNotification, nullptr,
                           [this](const foundation::Notification&) { keyboardDidDisappear(); });
}

void AddNewAddressVC::fillForm() {
    // Always seeds the ten core keys with empty texts, so the checks see every field even on a new
    // address.
    addrDic.clear();
    for (const char* key : {"address", "detailAddress", "name", "phone", "province", "city", "district",
                            "provinceCode", "cityCode", "districtCode"}) {
        addrDic[key] = "";
    }
    // A new address, or an edit without a model, keeps the empty form. "addressNo", "isDefault",
    // "lat" and "lng" are then absent until a map pick sets the coordinates.
    if (addOrEdit == 1 || !locationModel) {
        return;
    }
    const LocationModel& edited = *locationModel;
    const std::string address = edited.address.value_or("");
    addrDic["addressNo"] = edited.addressNo.value_or("");
    // The stored address is one text made of place, space and detail, so it is split back into the
    // two fields here.
    addrDic["address"] = beforeFirstSpace(address);
    addrDic["detailAddress"] = afterFirstSpace(address);
    addrDic["name"] = edited.realName.value_or("");
    addrDic["phone"] = edited.cellphone.value_or("");
    addrDic["province"] = edited.province.value_or("");
    addrDic["city"] = edited.city.value_or("");
    addrDic["district"] = edited.district.value_or("");
    addrDic["isDefault"] = edited.isdefault.value_or("");
    addrDic["lat"] = coordinateText(edited.latitude);
    addrDic["lng"] = coordinateText(edited.longitude);
}

void AddNewAddressVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Stops a keyboard that hides after the screen starts leaving from sending a save.
    wantToSaveAddr_ = false;
}

void AddNewAddressVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    textfieldHasEdit_ = false;
}

long AddNewAddressVC::numberOfRowsInSection(TableView&, long) {
    // Each section has three rows: the place, the name and the phone.
    return 3;
}

std::shared_ptr<platform::ui::TableViewCell> AddNewAddressVC::cellForRowAtIndexPath(TableView& tableView,
                                                                                    IndexPath indexPath) {
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<AddNewAddressCell1>(
            tableView.dequeueReusableCellWithIdentifier(AddNewAddressCell1::kReuseIdentifier, indexPath));
        if (!cell) {
            return nullptr;
        }
        cell->delegate = this;
        cell->addressTF->delegate = this;
        // The label shows a map pick when there is one, and otherwise the place part of the edited
        // address. When neither applies, the label keeps the text and colour the prototype gave
        // it.
        const bool picked = passbackLocationModel != nullptr;
        if (addOrEdit == 1) {
            // When adding, a picked place with an empty name leaves the label unchanged.
            if (picked && passbackLocationModel->name && !passbackLocationModel->name->empty()) {
                cell->addressLbl->setText(*passbackLocationModel->name);
                cell->addressLbl->textColor = Color::blackColor();
            }
        } else if (picked && passbackLocationModel->address) {
            cell->addressLbl->setText(passbackLocationModel->name.value_or(""));
            cell->addressLbl->textColor = Color::blackColor();
        } else if (locationModel && locationModel->address) {
            cell->addressLbl->setText(beforeFirstSpace(*locationModel->address));
            cell->addressLbl->textColor = Color::blackColor();
        }
        // The field shows what the form holds, so a refilled row never loses a typed detail.
        cell->addressTF->setText(formText(addrDic, "detailAddress"));
        return cell;
    }
    // Row 1 is the name and row 2 is the phone.
    const bool phone = indexPath.row == 2;
    auto cell = std::dynamic_pointer_cast<AddNewAddressCell2>(tableView.dequeueReusableCellWithIdentifier(
        phone ? AddNewAddressCell2::kPhoneIdentifier : AddNewAddressCell2::kNameIdentifier, indexPath));
    if (!cell) {
        return nullptr;
    }
    const auto& field = phone ? cell->phoneTF : cell->nameTF;
    // Only the field that the prototype filled for this identifier is set up.
    if (field) {
        field->delegate = this;
        field->setText(formText(addrDic, phone ? "phone" : "name"));
    }
    return cell;
}

double AddNewAddressVC::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    // The place row is twice as tall as the others because it holds both the picked-place label
    // and the detail field.
    return indexPath.row == 0 ? 88 : 44;
}

double AddNewAddressVC::heightForHeaderInSection(TableView&, long) {
    return 15;
}

double AddNewAddressVC::heightForFooterInSection(TableView&, long) {
    return 70;
}

std::shared_ptr<platform::ui::View> AddNewAddressVC::viewForFooterInSection(TableView&, long) {
    return footerView_;
}

void AddNewAddressVC::addNewAddressCell1BtnClick(platform::ui::Button& sender) {
    // Ends editing before leaving, so a typed detail is stored in `addrDic` before the map screen
    // covers the form.
    view()->endEditing(true);
    performSegueWithIdentifier(kMapSegue, &sender);
}

void AddNewAddressVC::prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder*) {
    if (segue.identifier() != kMapSegue) {
        return;
    }
    if (auto map = std::dynamic_pointer_cast<SelectAddressByMap>(segue.destinationViewController())) {
        // The map screen is given a shared pointer to this form, which keeps the form alive while
        // the map screen holds it.
        map->delegate = std::static_pointer_cast<AddNewAddressVC>(shared_from_this());
    }
}

void AddNewAddressVC::selectAddressByMapPoiCellClick(const std::shared_ptr<LocationModel>& model) {
    if (!model) {
        return;
    }
    passbackLocationModel = model;
    // The region codes are cleared because the pick supplies only region names. No code from an
    // earlier address is kept.
    addrDic["provinceCode"] = "";
    addrDic["cityCode"] = "";
    addrDic["districtCode"] = "";
    addrDic["province"] = model->province.value_or("");
    addrDic["city"] = model->city.value_or("");
    addrDic["district"] = model->district.value_or("");
    // The picked place's name becomes the place part of the address, and the typed detail stays as
    // it was.
    addrDic["address"] = model->name.value_or("");
    addrDic["lat"] = coordinateText(model->latitude);
    addrDic["lng"] = coordinateText(model->longitude);
    // Reloads so the label shows the pick and the fields are refilled from `addrDic`.
    mTableView->reloadData();
}

void AddNewAddressVC::textFieldDidBeginEditing(platform::ui::TextField&) {
    // Marks that a field has been edited. Together with the keyboard being up, this tells
    // `saveAddress` to wait for the keyboard to hide.
    textfieldHasEdit_ = true;
}

void AddNewAddressVC::textFieldDidEndEditing(platform::ui::TextField& textField) {
    const std::string& value = textField.text();
    // The field's tag chooses the form key. A field with any other tag is not stored.
    switch (textField.tag) {
        case AddNewAddressCell1::kAddressFieldTag:
            addrDic["detailAddress"] = value;
            foundation::logLine("address textField.text :" + value);
            break;
        case AddNewAddressCell2::kNameFieldTag:
            addrDic["name"] = value;
            foundation::logLine("name textField.text :" + value);
            break;
        case AddNewAddressCell2::kPhoneFieldTag:
            addrDic["phone"] = value;
            foundation::logLine("phone textField.text :" + value);
            break;
        default:
            break;
    }
}

std::optional<std::string> AddNewAddressVC::invalidFieldMessage() const {
    // `std::map` visits keys in sorted order, so the first failure is found in the order
    // "address", then "detailAddress", then "name", then "phone".
    for (const auto& [key, value] : addrDic) {
        foundation::logLine("saveAddress key :" + key + ", value :" + value);
        // An empty name is reported as missing before the blank check, which would also catch it.
        if (key == "name" && value.empty()) {
            return "请填写收货人姓名";
        }
        // An empty detail has no code points, so it fails here with the only-spaces message.
        if ((key == "name" || key == "detailAddress") && isBlank(value)) {
            return key == "name" ? "收货人姓名不能只输入空格" : "详细地址不能只输入空格";
        }
        if (value.empty() && key == "phone") {
            return "请填写收货人电话";
        }
        if (value.empty() && key == "address") {
            return "请检查地址";
        }
        // Lengths are counted in UTF-16 units: "12345678901" has 11 and passes, while a 10- or
        // 12-digit text fails.
        if (key == "phone" && platform::ui::Utf8Text::utf16Length(value) != 11) {
            return "请正确填写收货人手机号";
        }
    }
    return std::nullopt;
}

void AddNewAddressVC::showInvalidField(const std::string& message) {
    // The alert only informs: closing it is all its button does.
    auto alert = platform::ui::AlertView::create("温馨提示", message, {}, "知道了");
    // The tag marks this alert as the invalid-field notice.
    alert->setTag(kInvalidFieldAlertTag);
    alert->show();
}

void AddNewAddressVC::saveAddress() {
    // Ending editing makes the fields store their texts; the keyboard then goes down on a later turn.
    const bool keyboardWasUp = platform::ui::Keyboard::shared().isVisible();
    view()->endEditing(true);
    wantToSaveAddr_ = true;
    // The save waits for the keyboard only if it was up and a field was edited. After a failed
    // request, a tap sends at once, since the fields already stored their texts then.
    if (keyboardWasUp && textfieldHasEdit_ && !requestFaild_) {
        return;  // keyboardDidDisappear finishes the save
    }
    if (auto message = invalidFieldMessage()) {
        // Clearing both flags means that after fixing the form, the user has to tap again.
        wantToSaveAddr_ = false;
        textfieldHasEdit_ = false;
        showInvalidField(*message);
        return;
    }
    sendSave();
}

void AddNewAddressVC::keyboardDidDisappear() {
    if (!wantToSaveAddr_) {
        return;
    }
    // The fields have stored their texts by now, so the check sees the final values.
    if (auto message = invalidFieldMessage()) {
        // A later edit must be followed by a new tap before anything is sent.
        wantToSaveAddr_ = false;
        textfieldHasEdit_ = false;
        showInvalidField(*message);
        return;
    }
    std::string form;
    for (const auto& [key, value] : addrDic) {
        // Builds a readable dump of the form for the log, one "key = value;" line per entry.
        form += "    " + key + " = " + value + ";\n";
    }
    foundation::logLine("self.addrDic :{\n" + form + "}");
    sendSave();
}

std::string AddNewAddressVC::addressText() const {
    std::string place;
    if (passbackLocationModel) {
        const auto& picked = *passbackLocationModel;
        // A pick's non-empty name is preferred, with its address as the fallback.
        place = picked.name && !picked.name->empty() ? *picked.name : picked.address.value_or("");
    } else if (addOrEdit != 1 && locationModel && locationModel->address) {
        place = beforeFirstSpace(*locationModel->address);
    }
    // Joins place and detail with one space: "PlaceX" and "3F" give "PlaceX 3F". With no place at
    // all the text starts with a space.
    return place + " " + formText(addrDic, "detailAddress");
}

void AddNewAddressVC::sendSave() {
    // The wish to save is cleared before the request goes out, so a later keyboard hide cannot
    // send a second request.
    wantToSaveAddr_ = false;
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The completion holds a shared pointer to this form.
    auto self = std::static_pointer_cast<AddNewAddressVC>(shared_from_this());
    auto completion = [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
        self->handleSaveReply(reply, error);
    };
    if (addOrEdit == 1) {
        // A new address without a map pick sends 0 for both coordinates.
        const float latitude =
            passbackLocationModel ? static_cast<float>(passbackLocationModel->latitude) : 0;
        const float longitude =
            passbackLocationModel ? static_cast<float>(passbackLocationModel->longitude) : 0;
        requestManager->requestAddNewAddressByProvince(
            formText(addrDic, "province"), formText(addrDic, "city"), formText(addrDic, "district"),
            addressText(), formText(addrDic, "name"), formText(addrDic, "phone"), latitude, longitude,
            completion);
        return;
    }
    // An edit sends the coordinates stored in the form, which come from the edited address or a
    // later pick, parsed back from their "%f" text.
    requestManager->requestEditAddressByAddressNo(
        formText(addrDic, "addressNo"), formText(addrDic, "province"), formText(addrDic, "city"),
        formText(addrDic, "district"), addressText(), formText(addrDic, "name"), formText(addrDic, "phone"),
        formText(addrDic, "isDefault"), foundation::floatValue(formText(addrDic, "lat")),
        foundation::floatValue(formText(addrDic, "lng")), completion);
}

void AddNewAddressVC::handleSaveReply(const nlohmann::json& reply,
                                      const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        // Recording the failure makes the next save tap send without waiting for the keyboard.
        requestFaild_ = true;
        TipAlert::show(error->localizedDescription());
        return;
    }
    errorTipsHandle(reply, std::nullopt);
    // Success means that "code" reads as the text "0". Any other code leaves the form open, and
    // `errorTipsHandle` has already reacted to it.
    if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        return;
    }
    requestFaild_ = false;
    if (auto owner = delegate.lock()) {
        owner->addNewAddressSuccess(true);
    }
    foundation::NotificationCenter::defaultCenter().post("UserAddNewAddressSuccess");
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void AddNewAddressVC::errorBtnClick(platform::ui::Responder* sender) {
    // The load-failed button resends the same form, and the login-needed button opens login. Other
    // statuses do nothing.
    if (errorStatus == kErrorLoadFailed) {
        sendSave();
    } else if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    }
}

}  // namespace vomo
