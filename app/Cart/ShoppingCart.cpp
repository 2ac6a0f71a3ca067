/*
 * Runs the cart screen: a grouped table whose first section is the delivery address and whose
 * other sections are one shop each. Each appearance reads the cached location and requests the
 * cart for its coordinates. In handleCartReply, errorTipsHandle sets the overlay and errorStatus
 * before the three parallel stores are rebuilt: sectionTitleArray and outletsInfoModelArray in
 * shop order, and dic from shop id to the shop's rows. A shop's rows are a blank header record,
 * its goods and a blank footer record carrying the shop total. The overlay's button acts on
 * errorStatus, and the cell delegates lead to the shop, goods and checkout pages.
 */
#include "app/Cart/ShoppingCart.h"

#include <nlohmann/json.hpp>

#include "app/Cart/CartItemFooterCell.h"
#include "app/Cart/CartItemHeaderCell.h"
#include "app/Cart/CartListItemCell.h"
#include "app/Cart/CartModel.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/DeliveryAddressText.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/HasText.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/SignInPage.h"
#include "app/Common/VomoCustomStepper.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/MoneyText.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// Row heights of a shop section in points: header, goods and footer rows, plus the gap after each
// section.
constexpr double kHeaderRowHeight = 44;
constexpr double kGoodsRowHeight = 100;
constexpr double kFooterRowHeight = 54;
constexpr double kSectionGap = 15;
// The error overlay's address bar begins 64 points from its top.
constexpr double kAddressBarTop = 64;
// Image names of the checked and unchecked marks.
constexpr const char* kChecked = "选择";
constexpr const char* kUnchecked = "选择2";

/// Whether a reply's "obj" holds anything: a list or dictionary with entries, a text with characters, or
/// any other present value.
bool hasContent(const nlohmann::json& value) {
    // nlohmann's empty() is false for every string, so a string's own length is checked as well;
    // an empty list, dictionary or text counts as nothing.
    if (value.is_array() || value.is_object() || value.is_string()) {
        return !value.empty() && !(value.is_string() && value.get_ref<const std::string&>().empty());
    }
    // Numbers, booleans and the rest go by foundation::isPresent.
    return foundation::isPresent(value);
}

/// The text of a showBuyState-like field: "6", "5", ...
long buyStateCode(const GoodsModel& goods) {
    // An absent field is read as an empty text before conversion.
    return static_cast<long>(foundation::integerValue(goods.showBuyState.value_or("")));
}

}  // namespace

ShoppingCart::ShoppingCart() = default;

// The stepper's delegate is a plain pointer to the cart, so the visible rows drop it here; the
// table's data source and delegate and the overlay buttons' handlers, which all reach this cart,
// are cleared too.
ShoppingCart::~ShoppingCart() {
    if (mTableView) {
        for (const auto& cell : mTableView->visibleCells()) {
            if (auto* goods = dynamic_cast<CartListItemCell*>(cell.get())) {
                goods->stepper->delegate = nullptr;
            }
        }
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    for (const auto& button : {errorBtn_, addressBar_}) {
        if (button) {
            button->removeTarget(this);
        }
    }
}

void ShoppingCart::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    // The table fills the view and resizes with it.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The address row is built in its cart layout; the other three prototypes are the shop header,
    // goods and footer rows.
    mTableView->registerPrototype(CartDeliveryAddressCell::kReuseIdentifier, [](const std::string&) {
        return std::make_shared<CartDeliveryAddressCell>(CartDeliveryAddressCell::Layout::Cart);
    });
    mTableView->registerPrototype(CartItemHeaderCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<CartItemHeaderCell>(); });
    mTableView->registerPrototype(CartListItemCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<CartListItemCell>(); });
    mTableView->registerPrototype(CartItemFooterCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<CartItemFooterCell>(); });
    view()->addSubview(mTableView);
}

void ShoppingCart::viewDidLoad() {
    ViewController::viewDidLoad();
    sectionTitleArray.clear();
    outletsInfoModelArray.clear();
    dic.clear();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // A changed address or a committed order empties the table at once; the next load fills it
    // again.
    observers_.push_back(center.addObserver("UserHasChangeAddress", nullptr,
                                            [this](const foundation::Notification&) { clearSections(); }));
    observers_.push_back(center.addObserver("CommitOrderSuccess", nullptr,
                                            [this](const foundation::Notification&) { clearSections(); }));
    // A login or logout needs nothing here: the cart is loaded again whenever it comes on screen.
    observers_.push_back(
        center.addObserver("UserLoginOrLogoutSuccess", nullptr, [](const foundation::Notification&) {}));
    observers_.push_back(center.addObserver(
        ui::Keyboard::WillShowNotification, nullptr,
        [this](const foundation::Notification& notification) { keyboardWillShow(notification); }));
    observers_.push_back(center.addObserver(
        ui::Keyboard::WillHideNotification, nullptr,
        [this](const foundation::Notification& notification) { keyboardWillHide(notification); }));
    // The data source is set after loadView made the table and before the pull-to-refresh header,
    // whose refresh loads the cart again.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
}

void ShoppingCart::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The overlay is made once, on the first appearance, so it exists before any reply arrives.
    if (!errorTipView) {
        createErrorView();
    }
    // Cleared so the load below shows the loading indicator.
    isOverrunBool = false;
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (!locationModelFromCache) {
        // No delivery location chosen yet: the place last located or searched becomes it.
        locationModelFromCache = AppCacheManager::getUserLocationModelFromCache3();
        if (locationModelFromCache) {
            AppCacheManager::cacheUserLocationModelTofile(*locationModelFromCache);
        }
    }
    if (locationModelFromCache) {
        // Cleaned here so the address row, which reads this field, shows it cleaned.
        DeliveryAddressText::cleanShownField(*locationModelFromCache);
    }
    loadCartDataByLocation(locationModelFromCache);
    sizeAddressBar();
}

void ShoppingCart::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    navigationItem().setTitle("购物车");
}

void ShoppingCart::createErrorView() {
    auto& root = *view();
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    // Covers the whole view, starts hidden, and is brought to the front so it hides the table
    // while shown.
    errorTipView = ui::View::create(bounds);
    errorTipView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    errorTipView->setBackgroundColor(Color::whiteColor());
    errorTipView->setHidden(true);

    // Centered horizontally with its top at the view's middle; the message label sits 50 points
    // above it.
    errorBtn_ =
        Button::create(Button::ButtonType::Custom, Rect{(width - 160) / 2, bounds.size.height / 2, 160, 35});
    // Tags let errorTipsHandle and setAddressPartsHidden find these views through viewWithTag.
    errorBtn_->tag = kErrorButtonTag;
    errorBtn_->setTitle("数据加载中", Control::Normal);
    errorBtn_->setTitleColor(Color::lightGrayColor(), Control::Normal);
    errorBtn_->layer().borderWidth = 1;
    errorBtn_->layer().borderColor = Color::lightGrayColor();
    errorBtn_->layer().cornerRadius = 4;
    errorBtn_->addTarget(this, "cartErrorBtnClick:", Control::TouchUpInside,
                         [this](Control&) { cartErrorBtnClick(); });

    errorLbl_ = ui::Label::create(Rect{25, bounds.size.height / 2 - 50, width - 50, 21});
    errorLbl_->tag = kErrorLabelTag;
    errorLbl_->setText("数据加载中");
    errorLbl_->font = ui::Font::systemFontOfSize(17);
    errorLbl_->textColor = Color::lightGrayColor();
    errorLbl_->textAlignment = ui::TextAlignment::Center;

    addressBar_ = Button::create(Button::ButtonType::Custom, Rect{0, kAddressBarTop, width, 55});
    addressBar_->tag = kAddressBarTag;
    addressBar_->setBackgroundImage(ui::Image::imageNamed("购物车_地址框"), Control::Normal);
    addressBar_->addTarget(this, "addressBtnClick:", Control::TouchUpInside,
                           [this](Control&) { addressBtnClick(); });
    // Makes a right-aligned 13-point caption with the given tag and text.
    const auto caption = [](long tag, const Rect& frame, const std::string& text) {
        auto label = ui::Label::create(frame);
        label->tag = tag;
        label->setText(text);
        label->font = ui::Font::systemFontOfSize(13);
        label->textColor = Color::darkGrayColor();
        label->textAlignment = ui::TextAlignment::Right;
        return label;
    };
    auto nameLbl = ui::Label::create(Rect{70, 15, width / 2 - 70, 20});
    nameLbl->tag = kRealNameTag;
    auto phoneLbl = ui::Label::create(Rect{width / 2, 15, width / 2 - 40, 20});
    phoneLbl->tag = kPhoneTag;
    phoneLbl->textAlignment = ui::TextAlignment::Right;
    // Zero height at first; sizeAddressBar gives it the height of the address text.
    addressLbl_ = ui::Label::create(Rect{70, 43, width - 110, 0});
    addressLbl_->tag = kAddressTag;
    addressLbl_->numberOfLines = 0;
    addressLbl_->font = ui::Font::systemFontOfSize(13);
    auto arrow = ui::ImageView::create(Rect{width - 25, 20, 10, 16});
    arrow->tag = kArrowTag;
    arrow->setImage(ui::Image::imageNamed("查看箭头"));
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             caption(kRealNameCaptionTag, Rect{0, 15, 66, 20}, "收货人:"), nameLbl, phoneLbl,
             caption(kAddressCaptionTag, Rect{0, 43, 66, 20}, "收货地址:"), addressLbl_, arrow}) {
        addressBar_->addSubview(part);
    }

    errorTipView->addSubview(errorLbl_);
    errorTipView->addSubview(errorBtn_);
    errorTipView->addSubview(addressBar_);
    root.addSubview(errorTipView);
    root.bringSubviewToFront(errorTipView.get());
}

// Fits the bar to the address: its height is the text's height plus 55, with the text starting at
// 43, so a 36-point address makes a 91-point bar.
void ShoppingCart::sizeAddressBar() {
    if (!addressBar_) {
        return;
    }
    const auto* location = locationModelFromCache.get();
    const double width = screenWidth();
    const double textHeight =
        DeliveryAddressText::heightOfText(location != nullptr ? location->address.value_or("") : "");
    addressBar_->setFrame(Rect{0, kAddressBarTop, width, textHeight + 55});
    addressLbl_->setFrame(Rect{70, 43, width - 110, textHeight});
    addressLbl_->setText(DeliveryAddressText::shownName(location));
}

void ShoppingCart::loadCartDataByLocation(const std::shared_ptr<LocationModel>& location) {
    // A flag left true skips the loading indicator; viewWillAppear clears it.
    if (!isOverrunBool) {
        VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    }
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    // Without a location the cart is asked for at 0, 0.
    const float latitude = location ? static_cast<float>(location->latitude) : 0.0F;
    const float longitude = location ? static_cast<float>(location->longitude) : 0.0F;
    // The reply handler holds the cart strongly, so the cart stays alive until the reply is
    // handled.
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestCartCompletionByLatitude(
        latitude, longitude,
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleCartReply(reply, error);
        });
}

void ShoppingCart::endLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (auto header = ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
}

void ShoppingCart::handleCartReply(const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
    // The loading state ends before anything else, whatever the reply.
    endLoading();
    // errorTipsHandle sets errorStatus first; an empty-cart status returns here, with the overlay
    // covering the table.
    errorTipsHandle(reply, error);
    if (errorStatus == kErrorEmptyCart) {
        return;
    }
    sectionTitleArray.clear();
    outletsInfoModelArray.clear();
    const auto& shops = foundation::valueForKey(reply, "obj");
    // A missing or non-list "obj" adds no shop.
    for (std::size_t i = 0; shops.is_array() && i < shops.size(); ++i) {
        CartModel cart;
        CartModel::keyValueTable().fill(cart, shops[i]);
        // A shop without its info or without goods is left out.
        if (!cart.outletInfo || !cart.cartItems.is_array() || cart.cartItems.empty()) {
            continue;
        }
        auto rows = sectionHeaderAndFooterHandle(cart.cartItems);
        // The footer record carries the shop's total for fillFooterCell.
        rows.back()->priceTotalApp = cart.priceTotalApp;
        sectionTitleArray.push_back(cart.outletInfo->outletName.value_or(""));
        // The rows are filed under the shop id, the key rowListForSection looks them up by; shops
        // with the same id share one entry.
        dic[cart.outletInfo->outletId.value_or("")] = std::move(rows);
        outletsInfoModelArray.push_back(cart.outletInfo);
    }
    // A login-needed reply reads as code 0 too ("onlogin"); it keeps its login prompt.
    const auto& code = foundation::valueForKey(reply, "code");
    // A successful reply can still leave no section when every shop was skipped above; that too
    // shows the empty-cart view.
    if (reply.is_object() && sectionTitleArray.empty() && foundation::integerValue(code) == 0 &&
        !foundation::textEquals(code, "onlogin")) {
        showErrorView(kErrorEmptyCart, "购物车中没有商品", "去逛逛");
    }
    mTableView->reloadData();
}

// Builds a shop's rows: a blank record for the header, one filled GoodsModel per element of
// cartItems, and a blank record for the footer. Two goods therefore give four rows, with row 0 the
// header and row 3 the footer.
ShoppingCart::RowList ShoppingCart::sectionHeaderAndFooterHandle(const nlohmann::json& cartItems) {
    RowList rows;
    rows.push_back(std::make_shared<GoodsModel>());
    for (std::size_t i = 0; cartItems.is_array() && i < cartItems.size(); ++i) {
        auto goods = std::make_shared<GoodsModel>();
        GoodsModel::keyValueTable().fill(*goods, cartItems[i]);
        rows.push_back(std::move(goods));
    }
    rows.push_back(std::make_shared<GoodsModel>());
    setShopCheckFlags(rows);
    return rows;
}

void ShoppingCart::setAddressPartsHidden(bool hidden) {
    // Every view in the overlay whose tag lies from kAddressBarTag through kAddressCaptionTag is
    // toggled; tags with no view are skipped.
    for (long tag = kAddressBarTag; tag <= kAddressCaptionTag; ++tag) {
        if (auto* part = errorTipView->viewWithTag(tag)) {
            part->setHidden(hidden);
        }
    }
}

// Records the status the overlay's button will act on, then shows the overlay with the message and
// button title.
void ShoppingCart::showErrorView(long status, const std::string& message, const std::string& buttonTitle) {
    errorStatus = status;
    errorTipView->setHidden(false);
    errorLbl_->setText(message);
    errorBtn_->setTitle(buttonTitle, Control::Normal);
}

void ShoppingCart::errorTipsHandle(const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
    if (!errorTipView) {
        createErrorView();
    }
    const auto* location = locationModelFromCache.get();
    // The address bar is filled on every reply; its labels are found by tag.
    static_cast<ui::Label*>(errorTipView->viewWithTag(kRealNameTag))
        ->setText(location != nullptr ? location->realName.value_or("") : "");
    static_cast<ui::Label*>(errorTipView->viewWithTag(kPhoneTag))
        ->setText(location != nullptr ? location->cellphone.value_or("") : "");
    addressLbl_->setText(DeliveryAddressText::shownName(location));

    const bool noLocation = location == nullptr;
    const auto& code = foundation::valueForKey(reply, "code");
    // A login-needed reply wins over every other check and hides the address parts.
    if (foundation::textEquals(code, "onlogin") || foundation::integerValue(code) == 1) {
        showErrorView(kErrorLoginNeeded, foundation::stringForKey(reply, "msg").value_or(""), "登录");
        setAddressPartsHidden(true);
        return;
    }
    // A reply that is not a dictionary counts as a failed load. The error's text is shown if there
    // is one, else a location message when the location is missing or at 0, 0; otherwise the label
    // keeps its current text.
    if (!reply.is_object()) {
        std::string message = errorLbl_->text();
        if (error) {
            message = error->localizedDescription();
        } else if (noLocation || (location->latitude == 0 && location->longitude == 0)) {
            message = "位置信息异常，请重新定位";
        }
        showErrorView(kErrorLoadFailed, message, "重新加载");
        setAddressPartsHidden(noLocation);
        return;
    }
    switch (foundation::integerValue(code)) {
        case 0:
            // Code 0 hides the overlay only when "obj" has content, and resets its button title.
            if (hasContent(foundation::valueForKey(reply, "obj"))) {
                errorStatus = kLoaded;
                errorTipView->setHidden(true);
                errorBtn_->setTitle("重新加载", Control::Normal);
            } else {
                showErrorView(kErrorEmptyCart, "购物车中没有商品", "去逛逛");
            }
            break;
        case -1:
            showErrorView(kErrorLoadFailed, "数据加载失败", "重新加载");
            break;
        default:
            // A code the cart does not know leaves the error view as it was.
            return;
    }
    // Address parts are hidden only when there is no location.
    setAddressPartsHidden(noLocation);
}

void ShoppingCart::cartErrorBtnClick() {
    // The button follows the last status: it reloads after a failure, opens the login when one is
    // needed, and goes to the first tab for an empty cart; otherwise it does nothing.
    switch (errorStatus) {
        case kErrorLoadFailed:
            loadCartDataByLocation(locationModelFromCache);
            break;
        case kErrorLoginNeeded:
            modalToLogin();
            break;
        case kErrorEmptyCart:
            if (auto* tabs = tabBarController()) {
                tabs->setSelectedIndex(0);
            }
            break;
        default:
            break;
    }
}

void ShoppingCart::modalToLogin() {
    // Nothing is shown when the interface file or its screen cannot be made; otherwise the sign-in
    // page gets URL type 0 before it is presented.
    auto file = ui::Storyboard::storyboardWithName("Fourth");
    auto login = file ? file->instantiateViewControllerWithIdentifier("signinvcNav") : nullptr;
    if (!login) {
        return;
    }
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(login.get())) {
        if (auto* page = dynamic_cast<SignInPage*>(navigation->topViewController().get())) {
            page->setURLType(0);
        }
    }
    presentViewController(login, true);
}

void ShoppingCart::addressBtnClick() {
    auto file = ui::Storyboard::storyboardWithName("First");
    // The picker is opened only when the screen is a navigation controller topped by
    // SwitchAddressVC, which gets this cart as its delegate.
    auto navigation = file ? file->instantiateViewControllerWithIdentifier("SwitchAddressNav") : nullptr;
    auto* stack = dynamic_cast<ui::NavigationController*>(navigation.get());
    auto* picker =
        stack != nullptr ? dynamic_cast<SwitchAddressVC*>(stack->topViewController().get()) : nullptr;
    if (picker == nullptr) {
        return;
    }
    picker->delegate = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    presentViewController(navigation, true);
}

void ShoppingCart::passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    // Kept for the order confirmation, which prepareForSegue gives it.
    locationModel = model;
    // The cache still holds the previous location here; the next appearance reads the new one.
    sizeAddressBar();
    // Shown shops are dropped; the next load brings them back.
    if (!sectionTitleArray.empty()) {
        clearSections();
    }
}

void ShoppingCart::clearSections() {
    // Only the title and shop lists are emptied; dic keeps its entries, which rowListForSection no
    // longer reaches.
    sectionTitleArray.clear();
    outletsInfoModelArray.clear();
    mTableView->reloadData();
}

void ShoppingCart::refreshData() {
    loadCartDataByLocation(locationModelFromCache);
}

const ShoppingCart::RowList* ShoppingCart::rowListForSection(long section) const {
    // Shop sections start at 1, after the address section, so section 1 is
    // outletsInfoModelArray[0]; anything outside them gives null.
    if (section < 1 || static_cast<std::size_t>(section) > outletsInfoModelArray.size()) {
        return nullptr;
    }
    const auto& shop = outletsInfoModelArray[static_cast<std::size_t>(section - 1)];
    auto it = dic.find(shop->outletId.value_or(""));
    // A list shorter than header plus footer is treated as missing.
    return it == dic.end() || it->second.size() < 2 ? nullptr : &it->second;
}

long ShoppingCart::numberOfSectionsInTableView(ui::TableView&) {
    // One section for the address plus one per shop.
    return static_cast<long>(sectionTitleArray.size()) + 1;
}

long ShoppingCart::numberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) {
        return 1;
    }
    const auto* rows = rowListForSection(section);
    // A section with no row list shows no rows.
    return rows != nullptr ? static_cast<long>(rows->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ShoppingCart::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       IndexPath indexPath) {
    // Section 0 is always the one address row.
    if (indexPath.section == 0) {
        auto cell =
            tableView.dequeueReusableCellWithIdentifier(CartDeliveryAddressCell::kReuseIdentifier, indexPath);
        fillAddressCell(*cell);
        return cell;
    }
    const auto* rows = rowListForSection(indexPath.section);
    // An index outside the shop's rows gives no cell.
    if (rows == nullptr || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows->size()) {
        return nullptr;
    }
    const auto& record = *(*rows)[static_cast<std::size_t>(indexPath.row)];
    if (indexPath.row == 0) {
        auto cell =
            tableView.dequeueReusableCellWithIdentifier(CartItemHeaderCell::kReuseIdentifier, indexPath);
        fillHeaderCell(*cell, sectionTitleArray[static_cast<std::size_t>(indexPath.section - 1)], record);
        return cell;
    }
    // The last row is the footer; everything between row 0 and it is goods.
    if (static_cast<std::size_t>(indexPath.row) == rows->size() - 1) {
        auto cell =
            tableView.dequeueReusableCellWithIdentifier(CartItemFooterCell::kReuseIdentifier, indexPath);
        fillFooterCell(*cell, sectionTitleArray[static_cast<std::size_t>(indexPath.section - 1)], *rows);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier(CartListItemCell::kReuseIdentifier, indexPath);
    fillGoodsCell(*cell, record);
    return cell;
}

void ShoppingCart::fillAddressCell(ui::TableViewCell& tableCell) {
    // Cells are reused, so every field and line position is reset before the location is read;
    // without a location the row stays blank.
    auto& cell = static_cast<CartDeliveryAddressCell&>(tableCell);
    cell.name->setText("");
    cell.phone->setText("");
    cell.adress->setText("");
    cell.nameLab->setHidden(false);
    for (const auto& line : {cell.addressLbl2, cell.adress}) {
        auto frame = line->frame();
        frame.origin.y = CartDeliveryAddressCell::kCartAddressLineTop;
        line->setFrame(frame);
    }
    const auto* location = locationModelFromCache.get();
    if (location == nullptr) {
        return;
    }
    cell.name->setText(location->realName.value_or(""));
    cell.phone->setText(location->cellphone.value_or(""));
    // The field shown had its "&nbsp;" removed when the location was read.
    if (hasText(location->addressName)) {
        cell.adress->setText(
            DeliveryAddressText::addressWithName(location->address.value_or(""), *location->addressName));
    } else if (hasText(location->name)) {
        cell.adress->setText(*location->name);
    } else if (hasText(location->address)) {
        cell.adress->setText(*location->address);
    }
    // Without a receiver name, the name line is hidden and the address lines move to the position
    // for a row without a name.
    if (!hasText(location->realName)) {
        cell.nameLab->setHidden(true);
        for (const auto& line : {cell.addressLbl2, cell.adress}) {
            auto frame = line->frame();
            frame.origin.y = CartDeliveryAddressCell::kCartAddressLineTopWithoutName;
            line->setFrame(frame);
        }
    }
}

void ShoppingCart::fillHeaderCell(ui::TableViewCell& tableCell, const std::string& title,
                                  const GoodsModel& header) {
    auto& cell = static_cast<CartItemHeaderCell&>(tableCell);
    cell.title->setText(title);
    // The cell holds its delegate weakly, so handing it the cart adds no ownership.
    cell.delegate = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    // Every shop has these buttons; a screen reader (and the driver) tells them apart by the shop.
    cell.checkBtn->accessibilityLabel = "全选 " + title;
    cell.editBtn->accessibilityLabel = "编辑 " + title;
    // The header record's flags pick the check mark and the shop icon; isEdit switches the edit
    // button's title and color.
    cell.checkImg->setImage(ui::Image::imageNamed(header.allSelected ? kChecked : kUnchecked));
    cell.merchantImgV->setImage(ui::Image::imageNamed(header.allUnSelected ? "店铺2" : "店铺"));
    if (header.isEdit) {
        cell.editBtn->setTitle("完成", Control::Normal);
        cell.editBtn->setTitleColor(Color::redColor(), Control::Normal);
    } else {
        cell.editBtn->setTitle("编辑", Control::Normal);
        cell.editBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    }
}

void ShoppingCart::fillGoodsCell(ui::TableViewCell& tableCell, const GoodsModel& goods) {
    auto& cell = static_cast<CartListItemCell&>(tableCell);
    cell.delegate = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    // A plain pointer, cleared for visible rows in the destructor.
    cell.stepper->delegate = this;

    // Without a picture address an empty URL is passed; a failure is only logged.
    GoodsPicture::load(*cell.goodsImg, goods.picUrl ? AppConfig::imageUrl(*goods.picUrl) : std::string{},
                       [](const foundation::Error& error) {
                           foundation::logLine("cart goods picture failed: " + error.localizedDescription());
                       });

    cell.price->setText(MoneyText::listAmount(goods.currentPrice.value_or(0)));
    if (goods.quantity) {
        // Without a quantity the field keeps what the reused cell last showed.
        cell.stepper->tTextF->setText(foundation::numberDescription(*goods.quantity));
    }
    // Edit mode gives the delete button a trailing offset of 0; otherwise the offset is minus its
    // width.
    cell.setDeleteBtnTrailingConstraint(goods.isEdit ? 0 : -CartListItemCell::kDeleteBtnWidth);
    // Only a buyState of exactly 1 or 0 sets the check mark; any other value leaves the image as
    // it was.
    if (goods.buyState == 1.0) {
        cell.checkImg->setImage(ui::Image::imageNamed(kChecked));
    } else if (goods.buyState == 0.0) {
        cell.checkImg->setImage(ui::Image::imageNamed(kUnchecked));
    }

    const std::string name = goods.prodName.value_or("");
    cell.goodsTitle->setText(name);
    // Every row has these controls; a screen reader (and the driver) tells them apart by the goods.
    cell.checkBtn->accessibilityLabel = "选择 " + name;
    cell.deleteBtn->accessibilityLabel = "删除 " + name;
    cell.stepper->reduceBtn->accessibilityLabel = "减少 " + name;
    cell.stepper->addHitBtn->accessibilityLabel = "增加 " + name;
    cell.stepper->tTextF->accessibilityLabel = "数量 " + name;
    // A tag with a non-empty type switches the row to the promotion layout.
    const auto& type = foundation::valueForKey(goods.tag, "type");
    if (foundation::isPresent(type) && !foundation::textValue(type).empty()) {
        // Ten leading spaces leave room for the badge button laid over the start of the name.
        cell.goodsStateTitle->setText("          " + name);
        cell.goodsStateTitle->textAlignment = ui::TextAlignment::Left;
        cell.goodsStateTitle->sizeToFit();
        // The badge button names the promotion; the row's own badge picture stays as the row has it
        // (hidden), or it would peek out behind the button with another promotion's name.
        cell.seckillView->setHidden(false);
        cell.overrunLab->setHidden(false);
        cell.stateBtn->setTitle(foundation::stringForKey(goods.tag, "typeName").value_or(""),
                                Control::Normal);
        // Only promotion type 1 shows promotionTip under the name; other types show an empty tip.
        cell.overrunLab->setText(foundation::integerValue(type) == 1 ? goods.promotionTip.value_or("") : "");
        cell.goodsTitle->setHidden(true);
    } else {
        cell.seckillView->setHidden(true);
        cell.seckillImg->setHidden(true);
        cell.overrunLab->setHidden(true);
        cell.overrunLab->setText("");
        cell.goodsTitle->setHidden(false);
    }

    bool checkable = true;
    bool quantityEnabled = true;
    // Reset for reuse, then showBuyState decides. "1" and "3" mark the goods invalid and "6" sold
    // out, both locking the check and the quantity. "5" marks it over its limit, shows the tip
    // line and removes only the check.
    cell.invalidOrOverrunBtn->setHidden(true);
    cell.robbedBtn->setHidden(true);
    const std::string state = goods.showBuyState.value_or("");
    if (state == "1" || state == "3") {
        cell.invalidOrOverrunBtn->setHidden(false);
        cell.invalidOrOverrunBtn->setImage(ui::Image::imageNamed("购物车_失效"), Control::Normal);
        checkable = false;
        quantityEnabled = false;
    } else if (state == "6") {
        cell.robbedBtn->setHidden(false);
        checkable = false;
        quantityEnabled = false;
    } else if (state == "5") {
        cell.invalidOrOverrunBtn->setHidden(false);
        cell.invalidOrOverrunBtn->setImage(ui::Image::imageNamed("购物车_限购"), Control::Normal);
        cell.overrunLab->setHidden(false);
        checkable = false;
    }
    cell.checkBtn->setHidden(!checkable);
    cell.checkImg->setHidden(!checkable);
    cell.stepper->tTextF->setEnabled(quantityEnabled);
}

void ShoppingCart::fillFooterCell(ui::TableViewCell& tableCell, const std::string& title,
                                  const RowList& rows) {
    auto& cell = static_cast<CartItemFooterCell&>(tableCell);
    // The footer record is the last of the shop's rows and carries its total.
    const auto& footer = *rows.back();
    cell.delegate = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    cell.totalPrice->setText("¥" + footer.priceTotalApp.value_or(""));
    cell.desc->setHidden(false);
    // Out of sight in every mode, the clear-shop button is reached by its name.
    cell.setDeleteBtnTrailingConstraint(-CartItemFooterCell::kDeleteBtnWidth);
    cell.deleteBtn->accessibilityLabel = "清空 " + title;

    // Every part of the settle button's look is reset here, since a reused cell may carry the
    // disabled style from another shop.
    auto& settle = *cell.settleAccountsBtn;
    settle.setTitle("去结算", Control::Normal);
    // Every shop has one; a screen reader (and the driver) tells them apart by the shop.
    settle.accessibilityLabel = "去结算 " + title;
    settle.setTitleColor(Color::redColor(), Control::Normal);
    settle.setBackgroundColor(Color::clearColor());
    settle.layer().borderWidth = 0.7;
    settle.layer().borderColor = Color::redColor();
    settle.layer().cornerRadius = 4;
    settle.setAlpha(1);
    settle.setEnabled(true);
    // A shop whose only goods is over its purchase limit has nothing that can be ordered.
    if (rows.size() == 3 && buyStateCode(*rows[1]) == 5) {
        settle.setBackgroundColor(Color::colorWithWhite(0, 0.2));
        settle.setTitleColor(Color::whiteColor(), Control::Normal);
        settle.setEnabled(false);
    }
    // The button is hidden while the shop is in edit mode or when the footer's allUnSelected is
    // set.
    settle.setHidden(footer.isEdit || footer.allUnSelected);
}

double ShoppingCart::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        // The address row grows with its text: 55 points plus the height of the shown address.
        return 55 + DeliveryAddressText::heightOfText(
                        DeliveryAddressText::shownName(locationModelFromCache.get()));
    }
    const auto* rows = rowListForSection(indexPath.section);
    if (indexPath.row == 0) {
        return kHeaderRowHeight;
    }
    // A missing row list gives every row but 0 the goods row height.
    if (rows != nullptr && static_cast<std::size_t>(indexPath.row) == rows->size() - 1) {
        return kFooterRowHeight;
    }
    return kGoodsRowHeight;
}

double ShoppingCart::heightForHeaderInSection(ui::TableView&, long) {
    // No section header; shops are separated by the 15-point section footer instead.
    return ui::TableView::kNoHeight;
}

double ShoppingCart::heightForFooterInSection(ui::TableView&, long) {
    return kSectionGap;
}

void ShoppingCart::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // The row's highlight is removed before anything else; the address row opens the address
    // picker.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        addressBtnClick();
        return;
    }
    const auto* rows = rowListForSection(indexPath.section);
    auto* navigation = navigationController();
    auto file = ui::Storyboard::storyboardWithName("First");
    if (rows == nullptr || navigation == nullptr || !file) {
        return;
    }
    // The header row opens the shop's page with its id and keeps the shop in merchantModel.
    if (indexPath.row == 0) {
        merchantModel = outletsInfoModelArray[static_cast<std::size_t>(indexPath.section - 1)];
        auto page = file->instantiateViewControllerWithIdentifier("SellerHome");
        if (auto* shop = dynamic_cast<SellerHome*>(page.get())) {
            shop->outletId = merchantModel->outletId.value_or("");
            navigation->pushViewController(page, true);
        }
        return;
    }
    // The footer row leads nowhere; goods rows open the goods page with their prodNo and
    // pushFromWhere 1.
    if (static_cast<std::size_t>(indexPath.row) >= rows->size() - 1) {
        return;
    }
    auto page = file->instantiateViewControllerWithIdentifier("GoodsDetail");
    if (auto* detail = dynamic_cast<GoodsDetail*>(page.get())) {
        detail->commoSkuNo = (*rows)[static_cast<std::size_t>(indexPath.row)]->prodNo.value_or("");
        detail->pushFromWhere = 1;
        navigation->pushViewController(page, true);
    }
}

void ShoppingCart::cartItemFooterCellSettleAccountsBtnClick(Button& sender) {
    // The section is found from the tapped button's place in the table; a button that is not
    // inside a known shop section does nothing.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    if (!indexPath || rowListForSection(indexPath->section) == nullptr) {
        return;
    }
    // The shop chosen here is what prepareForSegue hands to the order confirmation.
    merchantModel = outletsInfoModelArray[static_cast<std::size_t>(indexPath->section - 1)];
    checkIfUserLogin(sender);
}

void ShoppingCart::checkIfUserLogin(Button& sender) {
    // The button stays disabled, with the loading indicator up, until the user-info reply arrives,
    // so repeated taps send no second request.
    sender.setEnabled(false);
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // Held weakly, so a button whose cell went away in the meantime is simply not re-enabled.
    std::weak_ptr<Button> button = std::static_pointer_cast<Button>(sender.sharedView());
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestGetUserInfoCompletion(
        [self, button](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (auto settle = button.lock()) {
                settle->setEnabled(true);
            }
            const auto& code = foundation::valueForKey(reply, "code");
            // A failed request shows its error, and a login-needed code or any nonzero code asks
            // the user to log in; otherwise the checkout segue runs when the cart is in a
            // navigation stack.
            if (error) {
                self->showAlert(error->localizedDescription(), "确定");
            } else if (foundation::textEquals(code, "onlogin") || foundation::integerValue(code) != 0) {
                self->showAlert("您还未登录，请先登录", "知道了");
            } else if (self->navigationController() != nullptr) {
                self->performSegueWithIdentifier("pushtosettleaccount", self.get());
            }
        });
}

void ShoppingCart::showAlert(const std::string& message, const std::string& buttonTitle) {
    ui::AlertView::create("温馨提示", message, {}, buttonTitle)->show();
}

void ShoppingCart::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Only the checkout segue is handled; it hands over the shop picked at settle time and the
    // location last returned by the address picker.
    if (segue.identifier() != "pushtosettleaccount") {
        return;
    }
    if (auto* confirm = dynamic_cast<OrderConfirm*>(segue.destinationViewController().get())) {
        confirm->setMerchantModel(merchantModel);
        confirm->setLocationModel(locationModel);
    }
}

}  // namespace vomo
