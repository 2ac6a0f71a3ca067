/*
 * Shows one goods by its SKU number: loadData asks the back end for the detail, and on a code-0
 * reply handleGoodsReply maps it into goodsModel, the banner URLs, the sale state and the service
 * text, then wires and reloads the table. The table holds a price header (plain, sale or
 * limited-buy look, chosen by goodsDetailType), the shop row, the image-text row and, for a
 * life-service goods, a service section; the cells call back into this screen for the shop,
 * consult, phone and promotion taps. GoodsCartReply shapes the cart bar and the error view for
 * each reply, and the cart bar's buttons add to the cart or lead to the cart as pushFromWhere
 * decides. A sale countdown runs from seckillDeadline_, fixed at load time, and its end reloads
 * the goods, as do notices of a login or a sale list change.
 */
#include "app/Shop/GoodsDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Account/MyMelaVC.h"
#include "app/Common/AddToCartAlert.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/LPLabel.h"
#include "app/Common/LPPLabel.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Common/ZeroSelectListItem.h"
#include "app/Common/ZeroSelectListViewController.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GDSectionThirdCell.h"
#include "app/Shop/GoodsCartReply.h"
#include "app/Shop/GoodsDetailCommonCell.h"
#include "app/Shop/GoodsDetailHeaderCell.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/GoodsDetailTuWenCell.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/LifeServiceGoodsDetailCell.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHome.h"
#include "app/Shop/WebDetailSource.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// "¥" and the price, the "¥" in the 17-point system font; empty for a goods without the price.
ui::AttributedString priceText(const std::optional<double>& price) {
    if (!price) {
        return ui::AttributedString();
    }
    ui::AttributedString text("¥" + Utils::convertNumberToString(price));
    // Only the first character, the "¥", is given the 17-point font here; the digits get no font
    // of their own.
    text.addFont(ui::Font::systemFontOfSize(17), ui::TextRange{0, 1});
    return text;
}

// The list price, struck through, unless it equals the sale price (or is missing).
void showListPrice(LPLabel& label, const GoodsModel& goods, const Color& colour) {
    // Comparing the optionals also hides the label when both prices are missing; the text is
    // cleared so a reused cell shows no old price.
    if (goods.markerPrice == goods.salePrice || !goods.markerPrice) {
        label.setHidden(true);
        label.setText("");
        return;
    }
    label.setHidden(false);
    label.setText("¥" + Utils::convertNumberToString(goods.markerPrice));
    label.setStrikeThroughEnabled(true);
    label.setStrikeThroughColor(colour);
}

}  // namespace

// Detaches the table, the carousel and the right button from this screen, so none of them can call
// back into it once it is gone.
GoodsDetail::~GoodsDetail() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (cycleScrollView) {
        cycleScrollView->setDataSource(nullptr);
        cycleScrollView->setDelegate(nullptr);
    }
    if (rightButton) {
        rightButton->removeTarget(this);
    }
}

void GoodsDetail::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    // The table fills the area below the bars and stretches with the view.
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(GoodsDetailCommonCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<GoodsDetailCommonCell>(id);
    });
    mTableView->registerPrototype(GoodsDetailHeaderCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<GoodsDetailHeaderCell>(id);
    });
    mTableView->registerPrototype(GDSectionThirdCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<GDSectionThirdCell>(id);
    });
    mTableView->registerPrototype(GoodsDetailTuWenCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<GoodsDetailTuWenCell>(id);
    });
    // Unlike the other prototypes, this one ignores the identifier and gives each such row the
    // title "服务介绍".
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        auto more = std::make_shared<IndexTableViewCellMore>();
        more->moreTitleLbl->setText("服务介绍");
        return more;
    });
    mTableView->registerPrototype(LifeServiceGoodsDetailCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<LifeServiceGoodsDetailCell>(id);
    });
    root.addSubview(mTableView);
    // The carousel is made here but gets its source and frame only in viewDidLoad, and becomes the
    // table header only once banners exist.
    cycleScrollView = ui::BannerCarousel::create();
}

void GoodsDetail::viewDidLoad() {
    BaseViewController::viewDidLoad();
    loadData();
    // Loads started while this is false show the loading indicator; viewDidDisappear sets it true,
    // so loads made while the screen is away run without one.
    isHideWaitViewBool = false;
    // The cart bar is added to the screen's view and sends its button taps to cartToolbarBtnClick.
    toolbarCntrView = GoodsCartToolbar::create(*view(), GoodsCartToolbar::Parts{}, this,
                                               [this](ui::Button& sender) { cartToolbarBtnClick(sender); });

    cycleScrollView->setDataSource(this);
    cycleScrollView->setDelegate(this);
    cycleScrollView->infiniteLoop = true;
    const double width = screenWidth();
    // The carousel is a square as wide as the screen, for example 375 by 375.
    cycleScrollView->setFrame(Rect{0, 0, width, width});
    char widthLine[64];
    std::snprintf(widthLine, sizeof widthLine, "GoodsDetail->screen width :%f", width);
    foundation::logLine(widthLine);

    // Both insets leave the bottom GoodsCartToolbar::kHeight points free, so the last rows can
    // scroll out from under the cart bar.
    mTableView->contentInset = ui::EdgeInsets{0, 0, GoodsCartToolbar::kHeight, 0};
    mTableView->scrollIndicatorInsets = ui::EdgeInsets{0, 0, GoodsCartToolbar::kHeight, 0};
    bannerURLsArray.clear();

    rightButton = ui::Button::create(ui::Button::ButtonType::System, Rect{0, 25, 50, 35});
    rightButton->setTitle("", Control::Normal);
    rightButton->setTitleColor(Color::darkGrayColor(), Control::Normal);
    rightButton->titleLabel().font = ui::Font::systemFontOfSize(16);
    rightButton->setImage(ui::Image::imageNamed("导航更多"), Control::Normal);
    rightButton->accessibilityLabel = "更多";
    rightButton->addTarget(this, "rightBtnClick:", Control::TouchUpInside,
                           [this](Control&) { rightBtnClick(); });
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-16), ui::BarButtonItem::initWithCustomView(rightButton)});

    auto& center = foundation::NotificationCenter::defaultCenter();
    // A login elsewhere reloads the goods; see userLoginOrLogoutSuccess.
    loginObserver_ =
        center.addObserver("UserLoginOrLogoutSuccess", nullptr,
                           [this](const foundation::Notification& n) { userLoginOrLogoutSuccess(n); });
    // A change to the flash-sale list reloads the goods, with the loading indicator.
    seckillObserver_ =
        center.addObserver("seckillListFucForGoodsDetail", nullptr, [this](const foundation::Notification&) {
            isHideWaitViewBool = false;
            loadData();
        });

    // The order matters: rightBtnClick reads index 0 and 1 as tab indexes and 2 as the message
    // screen.
    selectListItems = {
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("营业执照首页"), "首页"),
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("商品详情菜单-购物车"), "购物车"),
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("商品详情菜单-消息"), "消息"),
    };
}

void GoodsDetail::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Back on screen, loads show the loading indicator again.
    isHideWaitViewBool = false;
}

void GoodsDetail::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    navigationItem().setTitle("商品详情");
}

void GoodsDetail::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    isHideWaitViewBool = true;
    // Only the goods and add-to-cart requests go through requestManager; the chat record uses a
    // client of its own and keeps running.
    if (requestManager) {
        requestManager->cancel();
    }
    // A cancelled request reports nothing, so its indicator goes here.
    hideLoading();
}

void GoodsDetail::showLoading() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // hideLoading hides the indicator on the view recorded here.
    hudView_ = view()->sharedView();
}

void GoodsDetail::hideLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
}

void GoodsDetail::loadData() {
    if (!isHideWaitViewBool) {
        showLoading();
    }
    // The callback holds only a weak reference, so a reply that arrives after the screen is freed
    // is dropped.
    std::weak_ptr<GoodsDetail> weakSelf = std::static_pointer_cast<GoodsDetail>(shared_from_this());
    requestManager->requestGoodsDetailBySkuNo(
        commoSkuNo, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Each reply, failed or not, first hides the indicator and goes through the cart bar
            // and error view handling.
            self->hideLoading();
            self->errorTipsHandle(reply, error);
            // Only an error-free object with integer code 0 updates the goods; other replies leave
            // the last goods on screen.
            if (!error && reply.is_object() &&
                foundation::integerValue(foundation::valueForKey(reply, "code")) == 0) {
                self->handleGoodsReply(reply);
            }
        });
}

void GoodsDetail::handleGoodsReply(const nlohmann::json& reply) {
    // The whole reply is kept twice: dic for the shop details and tuWenDic for the image-text
    // page, which a later add-to-cart reply replaces.
    dic = reply;
    tuWenDic = reply;
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    const auto& commodity = foundation::dictionaryForKey(obj, "commodity");
    const auto& outletInfo = foundation::dictionaryForKey(obj, "outletInfo");
    // goodsModel is rebuilt from the commodity dictionary on each load, and the fields set below
    // start from its values.
    goodsModel = foundation::objectWithKeyValues<GoodsModel>(commodity);
    // The value decides, not the mere presence of the key.
    goodsModel.isLifeService = foundation::boolValue(foundation::valueForKey(outletInfo, "isLifeService"));

    // tuwenHtmlStr is optional; while it holds no value, the image-text row has no arrow and its
    // segue is refused.
    tuwenHtmlStr = foundation::stringForKey(commodity, "description");
    xnSettingIdStr = foundation::textForKey(outletInfo, "xnSettingId");
    outletIdStr = foundation::textForKey(outletInfo, "outletId");
    phoneStr = foundation::textForKey(outletInfo, "telephone");
    seckillInfoList.clear();
    // The sale's info lines come from explanation.infoList, each read as text; the header uses the
    // first as the coupon line and the second only when there are exactly two.
    const auto& infoList = foundation::arrayForKey(goodsModel.explanation, "infoList");
    for (std::size_t i = 0; infoList.is_array() && i < infoList.size(); ++i) {
        seckillInfoList.push_back(foundation::textValue(infoList[i]));
    }
    // Three fixed sections; the life-service section comes on top of these.
    rowCount = 3;

    bannerURLsArray.clear();
    // Each picture path becomes a full image URL for the carousel.
    if (goodsModel.images.is_array()) {
        for (const auto& path : goodsModel.images) {
            bannerURLsArray.push_back(AppConfig::imageUrl(foundation::textValue(path)));
        }
    }
    // Without pictures the default picture is used; its path is turned into a URL and stored back
    // in goodsModel, which the add-to-cart request then sends.
    if (bannerURLsArray.empty()) {
        goodsModel.defaultPic = AppConfig::imageUrl(goodsModel.defaultPic.value_or(""));
        bannerURLsArray.push_back(*goodsModel.defaultPic);
    }
    showBanner();

    // The promotion and sale fields are lifted out of their nested dictionaries so the header cell
    // can read them as plain texts.
    goodsModel.words = foundation::stringForKey(goodsModel.promotionTag, "words");
    goodsModel.tip = foundation::stringForKey(goodsModel.promotionTag, "tip");
    goodsModel.secKillState = foundation::stringForKey(goodsModel.secKillInfo, "secKillState");
    goodsModel.timeRemain = foundation::stringForKey(goodsModel.secKillInfo, "timeRemain");
    goodsModel.timeRemainName = foundation::stringForKey(goodsModel.secKillInfo, "timeRemainName");

    // Every load starts from the plain look, so a sale that has ended shows the plain header.
    goodsDetailType = 0;
    // A secKillState of 1, 2 or 3 picks that header look and any other value keeps 0, the plain
    // cell; a tag of type 2 then overrides either with 4, the limited-buy look.
    const auto state = foundation::integerValue(goodsModel.secKillState.value_or(""));
    if (state >= 1 && state <= 3) {
        goodsDetailType = static_cast<long>(state);
    }
    if (foundation::integerValue(foundation::valueForKey(goodsModel.tag, "type")) == 2) {
        goodsDetailType = 4;
    }

    seckillDeadline_.reset();
    if (goodsModel.secKillInfo.is_object()) {
        // timeRemain is in milliseconds: "90500" gives 90 seconds, so the deadline is now + 90; a
        // negative value clamps the deadline to now.
        const auto seconds = foundation::integerValue(goodsModel.timeRemain.value_or("")) / 1000;
        seckillDeadline_ =
            foundation::MainLoop::main().now() + static_cast<double>(std::max<long long>(seconds, 0));
        // A sale under one second left counts as already ended. reloadedForEndedSale_ is cleared
        // only when a live sale loads, so the one reload allowed for an ended sale stays used up
        // across repeated ended replies.
        loadedSaleEnded_ = seconds < 1;
        if (!loadedSaleEnded_) {
            reloadedForEndedSale_ = false;
        }
    }

    // Sets the add button from the stock and buy state on each load.
    styleAddButton();
    buildServiceText();
    // Wiring the table only here, after a load, means it asks for no rows before goods exist.
    mTableView->setDelegate(this);
    mTableView->setDataSource(this);
    mTableView->reloadData();
}

void GoodsDetail::showBanner() {
    if (bannerURLsArray.empty()) {
        return;
    }
    const double width = screenWidth();
    cycleScrollView->setFrame(Rect{0, 0, width, width});
    // The carousel becomes the table header only here, each time banners load.
    mTableView->setTableHeaderView(cycleScrollView);
    cycleScrollView->reloadData();
}

void GoodsDetail::styleAddButton() {
    GoodsCartReply::styleAddButton(toolbarCntrView.get(), goodsModel);
}

void GoodsDetail::buildServiceText() {
    serviceAreaStr.clear();
    serviceLengthStr.clear();
    serviceTimeStr.clear();
    serviceContentStr.clear();
    // A missing or empty value gives an empty line, without its title.
    const auto line = [](const GoodsModel::Text& value, const char* title) {
        return value && !value->empty() ? std::string(title) + *value : std::string();
    };
    serviceAreaStr = line(goodsModel.serviceArea, "服务范围:  ");
    serviceLengthStr = line(goodsModel.serviceLength, "服务时长:  ");
    serviceTimeStr = line(goodsModel.serviceTimeText, "服务时间:  ");
    serviceContentStr = line(goodsModel.serviceContent, "服务内容:  ");
    // With all four empty, allStr is empty, which makes the service text row 1 point high.
    if (serviceAreaStr.empty() && serviceLengthStr.empty() && serviceTimeStr.empty() &&
        serviceContentStr.empty()) {
        allStr.clear();
        return;
    }
    // The lines join in the order time, area, length, content, with a blank line between; an empty
    // one still keeps its separators, so a time alone is followed by six newlines.
    allStr =
        serviceTimeStr + "\n\n" + serviceAreaStr + "\n\n" + serviceLengthStr + "\n\n" + serviceContentStr;
}

double GoodsDetail::serviceTextHeight(const std::string& text) {
    // The text is measured in a column 210 points wide on a 320-point screen and 291 on any other,
    // with no practical height limit.
    const double width = screenWidth() == 320 ? 210 : 291;
    const auto rect =
        ui::TextMetric::boundingRectWithSize(text, ui::Size{width, 10000}, ui::Font::systemFontOfSize(14));
    // Rounded up to whole points, so 33.4 becomes 34.
    return std::ceil(rect.size.height);
}

double GoodsDetail::calculateGoodsDetailRecommendCellHeight() {
    // A third of the screen width plus 109 points: 375 / 3 + 55 + 54 = 234.
    return screenWidth() / 3 + 55 + 54;
}

void GoodsDetail::showErrorView(long status, const std::string& buttonTitle, const std::string& message) {
    showError(status, buttonTitle, message);
    // The error view covers the goods; the cart bar stays in front of it.
    view()->bringSubviewToFront(errorTipView.get());
    if (toolbarCntrView) {
        view()->bringSubviewToFront(toolbarCntrView.get());
    }
}

// This screen's three requests all hand their replies here, so the cart bar and the error view
// follow the rules GoodsCartReply applies.
void GoodsDetail::errorTipsHandle(const nlohmann::json& reply,
                                  const std::optional<foundation::Error>& error) {
    GoodsCartReply::handle(*this, toolbarCntrView.get(), reply, error,
                           [this](long status, const std::string& button, const std::string& message) {
                               showErrorView(status, button, message);
                           });
}

void GoodsDetail::errorBtnClick(ui::Responder* sender) {
    // The login status opens the login page; the nothing-here and load-failed statuses fetch the
    // goods again; any other status does nothing.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        loadData();
    }
}

void GoodsDetail::requestAddToCart() {
    // A shopper without session cookies goes to login before the stock is checked, and neither
    // check sends a request when it fails.
    if (!GoodsCartReply::hasSessionCookies()) {
        modalToLogin(this);
        return;
    }
    if (foundation::integerValue(goodsModel.stock.value_or("")) < 1) {
        // A stock below 1 shows the short "没库存了" notice instead of the request.
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    showLoading();
    std::weak_ptr<GoodsDetail> weakSelf = std::static_pointer_cast<GoodsDetail>(shared_from_this());
    // The add request sends the SKU number and goodsModel.defaultPic with two "1" texts.
    requestManager->requestAddToCartByProdNo(
        goodsModel.commoSkuNo, goodsModel.defaultPic, std::string("1"), std::string("1"),
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            // The add-to-cart reply replaces tuWenDic, so the image-text page opened later
            // receives this reply rather than the goods reply.
            self->tuWenDic = reply;
            self->errorTipsHandle(reply, error);
            // Codes -6 and -7 also raise an alert with the reply's message.
            AddToCartAlert::alertTipWithResultDic(reply);
            // A goods tagged type 1 in sale state 1 also shows a notice to check out soon.
            if (foundation::integerValue(foundation::valueForKey(self->goodsModel.tag, "type")) == 1 &&
                self->goodsDetailType == 1) {
                VomoLoadingView::sharedInstance().showHudTo(*self->view(), "秒杀商品请尽快结算");
            }
        });
}

void GoodsDetail::cartToolbarBtnClick(ui::Button& sender) {
    // The add button adds to the cart, and the cart button's effect depends on where this screen
    // was pushed from; any other tag does nothing.
    if (sender.tag == GoodsCartToolbar::kAddToCartTag) {
        requestAddToCart();
        return;
    }
    if (sender.tag != GoodsCartToolbar::kCartTag) {
        return;
    }
    auto* navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    const auto& stack = navigation->viewControllers();
    // The first controller on the stack decides the order case below; an empty stack gives null.
    auto* root = stack.empty() ? nullptr : stack.front().get();
    switch (pushFromWhere) {
        case GoodsDetailFromSellerHome:
        case GoodsDetailFromSellerGoodsList:
        case GoodsDetailFromHome:
            // From a shop's home, a shop's goods list or home, the cart is opened through
            // CartTabJump.
            CartTabJump::openCart(*this);
            break;
        case GoodsDetailFromShoppingCart:
            // Pushed from the cart, going back is enough.
            navigation->popViewControllerAnimated(true);
            break;
        case GoodsDetailFromOrder:
            // From an order the goods sits over the order list or the account page: only the latter leads on.
            if (CartTabJump::stackStartsWithCart(*this)) {
                // A stack that starts with the cart pops back to its root.
                navigation->popToRootViewControllerAnimated(true);
            } else if (dynamic_cast<MyMelaVC*>(root) != nullptr) {
                CartTabJump::showTab(*this, CartTabJump::kCartTab);
            }
            break;
        default:
            break;
    }
}

void GoodsDetail::shopNameBtnClick() {
    // A tap on the shop name acts exactly as the enter-shop button does.
    inSellerHomeBtnClick();
}

void GoodsDetail::inSellerHomeBtnClick() {
    auto* navigation = navigationController();
    switch (pushFromWhere) {
        // Pushed from the shop's home, this simply goes back.
        case GoodsDetailFromSellerHome:
            if (navigation != nullptr) {
                navigation->popViewControllerAnimated(true);
            }
            break;
        case GoodsDetailFromShoppingCart:
            // From the cart the shop is reached through a storyboard segue, which prepareForSegue
            // gives the shop's outletId.
            performSegueWithIdentifier("poptosellerhomefromgoodsdetail", this);
            break;
        case GoodsDetailFromSellerGoodsList: {
            if (navigation == nullptr) {
                break;
            }
            auto stack = navigation->viewControllers();
            // Finds this screen on the stack; it must be there, not be the root, and sit directly
            // above a SellerGoodsListVC, or nothing happens.
            const auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& controller) {
                return controller.get() == this;
            });
            if (self == stack.end() || self == stack.begin() ||
                dynamic_cast<SellerGoodsListVC*>((self - 1)->get()) == nullptr) {
                break;
            }
            // Holds this screen alive while the stack is replaced and popped.
            auto keep = shared_from_this();
            // Taking the goods list out without animation makes the animated pop land on the
            // screen under the list: [A, list, this] becomes [A, this] and pops to A.
            stack.erase(self - 1);
            navigation->setViewControllers(stack, false);
            navigation->popViewControllerAnimated(true);
            break;
        }
        case GoodsDetailFromOrder:
        case GoodsDetailFromHome:
            // From an order or home, a new shop screen is pushed.
            openSellerHome();
            break;
        default:
            break;
    }
}

void GoodsDetail::openSellerHome() {
    auto file = ui::Storyboard::storyboardWithName("First");
    // A missing storyboard, a screen of another type or no navigation controller stops here
    // without pushing.
    auto made = file ? file->instantiateViewControllerWithIdentifier("SellerHome") : nullptr;
    auto* home = dynamic_cast<SellerHome*>(made.get());
    if (home == nullptr || navigationController() == nullptr) {
        return;
    }
    // The shop id comes from obj.outletInfo.outletId in the goods reply.
    home->outletId = foundation::textForKey(
        foundation::dictionaryForKey(foundation::dictionaryForKey(dic, "obj"), "outletInfo"), "outletId");
    navigationController()->pushViewController(made, true);
}

void GoodsDetail::consultationBtnClick() {
    auto& defaults = foundation::UserDefaults::standard();
    // Chat needs the login flag; without it the login page opens and no chat starts.
    if (!defaults.boolForKey("UserHasLogin")) {
        modalToLogin(this);
        return;
    }
    const auto userName = defaults.stringForKey("UserName").value_or("");
    const auto userId = defaults.stringForKey("UserId").value_or("");
    auto& chat = platform::services::ChatService::shared();
    // The chat service is logged in with the stored user id and name each time, before its chat
    // screen is made.
    chat.loginWithUserId(userId, userName, "0");
    platform::services::ChatGoodsInfo info;
    info.goodsId = commoSkuNo;
    info.appGoodsInfoType = "1";
    info.clientGoodsInfoType = "1";
    info.itemParam = "o2o";
    foundation::logLine("info.goods_id " + info.goodsId);
    // The chat opens under the shop's xnSettingId with the goods' SKU number, shown inside a
    // navigation controller of its own.
    auto chatScreen = chat.chatViewController(xnSettingIdStr, "商品详情", info, "o2o", false);
    presentViewController(std::make_shared<ui::NavigationController>(chatScreen), true);

    std::weak_ptr<GoodsDetail> weakSelf = std::static_pointer_cast<GoodsDetail>(shared_from_this());
    // The chat covers this screen at once, and leaving cancels the screen's requests: the record goes
    // through a client of its own, or it would never reach the back end.
    if (!chatRecordManager_) {
        // Made once and reused for later records.
        chatRecordManager_ = RequestManager::manager();
    }
    chatRecordManager_->addRecordXnKeFuMessageByShopId(
        outletIdStr, xnSettingIdStr,
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            self->errorTipsHandle(reply, error);
            // A code-0 reply only logs its message.
            if (foundation::integerValue(foundation::valueForKey(reply, "code")) == 0 && reply.is_object()) {
                foundation::logLine(foundation::textForKey(reply, "msg"));
            }
        });
}

void GoodsDetail::telephoneBtnClick() {
    std::weak_ptr<GoodsDetail> weakSelf = std::static_pointer_cast<GoodsDetail>(shared_from_this());
    // The alert shows the phone number as its title, and this screen hears its buttons through a
    // weak reference.
    auto alert = ui::AlertView::create(phoneStr, std::nullopt, weakSelf, "呼叫", {"取消"});
    alert->setTag(kPhoneAlertTag);
    alert->show();
}

void GoodsDetail::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    if (alertView.tag() == kPhoneAlertTag && buttonIndex == 0) {
        ui::Application::sharedApplication().openURL("tel://" + phoneStr);
    }
}

void GoodsDetail::rightBtnClick() {
    auto menu = ZeroSelectListViewController::initWithItems(selectListItems);
    // The menu holds a strong reference to this screen as the one it shows over, while its tap
    // handler holds only a weak one.
    menu->alphaComponent = 0;
    menu->showListViewControl = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    std::weak_ptr<GoodsDetail> weakSelf = std::static_pointer_cast<GoodsDetail>(shared_from_this());
    menu->clickBlock = [weakSelf](long index) {
        auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Index 0 and 1 go straight to the tab of that index; 2 pushes the message screen from the
        // "Fourth" storyboard; other indexes do nothing.
        if (index == 0 || index == 1) {
            CartTabJump::showTab(*self, index);
        } else if (index == 2) {
            auto file = ui::Storyboard::storyboardWithName("Fourth");
            auto messages = file ? file->instantiateViewControllerWithIdentifier("XnKeFuMessageVC") : nullptr;
            if (messages && self->navigationController() != nullptr) {
                self->navigationController()->pushViewController(messages, true);
            }
        }
    };
    menu->show();
}

void GoodsDetail::tapTypeNameBtnClick() {
    // Leads to the shop's goods list, whose shop id prepareForSegue sets.
    performSegueWithIdentifier("pushtoShopGoodsVC", this);
}

void GoodsDetail::goodsDetailHeaderSeckillListTimeOut() {
    // A sale the back end already sent as over would otherwise be loaded again every second.
    if (loadedSaleEnded_) {
        // An ended sale reloads once; the flag then blocks further reloads until a load brings a
        // live sale.
        if (reloadedForEndedSale_) {
            return;
        }
        reloadedForEndedSale_ = true;
    }
    // A live sale that ends reloads each time, with the loading indicator.
    isHideWaitViewBool = false;
    loadData();
}

void GoodsDetail::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // Only a login reloads; a logout notice changes nothing here.
    if (foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                               "loginsuccess")) {
        loadData();
    }
}

bool GoodsDetail::shouldPerformSegueWithIdentifier(const std::string& identifier, ui::Responder*) {
    // The image-text segue is refused while there is no description HTML; any other segue goes
    // ahead.
    return identifier != "pushtotuwendetail" || tuwenHtmlStr.has_value();
}

void GoodsDetail::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Read once for the two segues that need the shop.
    const auto& outletInfo =
        foundation::dictionaryForKey(foundation::dictionaryForKey(dic, "obj"), "outletInfo");
    if (segue.identifier() == "pushtotuwendetail") {
        if (auto* page = dynamic_cast<GoodsTuwenDetailVC*>(segue.destinationViewController().get())) {
            // The page is told it shows goods HTML and gets the goods, their HTML and tuWenDic.
            page->pushFromWhere = WebDetailGoodsHtml;
            page->htmlString = tuwenHtmlStr.value_or("");
            page->goodsModel = goodsModel;
            // The image-text page gets the tag's type as its detail type, not this screen's
            // goodsDetailType.
            page->goodsDetailType =
                static_cast<long>(foundation::integerValue(foundation::valueForKey(goodsModel.tag, "type")));
            page->dic = tuWenDic;
        }
    } else if (segue.identifier() == "poptosellerhomefromgoodsdetail") {
        if (auto* home = dynamic_cast<SellerHome*>(segue.destinationViewController().get())) {
            // The shop is mapped from outletInfo as a MerchantModel; a missing outletId gives an
            // empty text.
            const auto shop = foundation::objectWithKeyValues<MerchantModel>(outletInfo);
            home->outletId = shop.outletId.value_or("");
            foundation::logLine("GoodsDetail->model.outletId :" + home->outletId);
        }
    } else if (segue.identifier() == "pushtoShopGoodsVC") {
        if (auto* shopGoods = dynamic_cast<NearbyShopGoodsVC*>(segue.destinationViewController().get())) {
            shopGoods->setShopId(
                foundation::objectWithKeyValues<MerchantModel>(outletInfo).outletId.value_or(""));
        }
    }
}

// MARK: table

long GoodsDetail::numberOfSectionsInTableView(ui::TableView&) {
    // No sections until the first goods load sets rowCount.
    if (rowCount == 0) {
        return 0;
    }
    // Three sections, or four for a life-service goods: rowCount 3 + 1 = 4.
    return rowCount + (goodsModel.isLifeService ? 1 : 0);
}

long GoodsDetail::numberOfRowsInSection(ui::TableView&, long section) {
    // Only the life-service section holds two rows, the title row and the service text.
    return section == 3 && goodsModel.isLifeService ? 2 : 1;
}

std::shared_ptr<ui::TableViewCell> GoodsDetail::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                      IndexPath indexPath) {
    // Type 0 uses the plain price cell; any other type uses the header cell configured below.
    if (indexPath.section == 0 && goodsDetailType == 0) {
        auto cell = std::static_pointer_cast<GoodsDetailCommonCell>(
            tableView.dequeueReusableCellWithIdentifier(GoodsDetailCommonCell::kIdentifier, indexPath));
        cell->priceLbl->setAttributedText(priceText(goodsModel.salePrice));
        showListPrice(*cell->originalPriceLbl, goodsModel, Color::lightGrayColor());
        cell->title->setText(goodsModel.commoName.value_or(""));
        return cell;
    }
    if (indexPath.section == 0) {
        auto cell = std::static_pointer_cast<GoodsDetailHeaderCell>(
            tableView.dequeueReusableCellWithIdentifier(GoodsDetailHeaderCell::kIdentifier, indexPath));
        cell->delegate = std::static_pointer_cast<GoodsDetail>(shared_from_this());
        // Hidden first and shown again only for the limited-buy look, as a reused cell may carry
        // it.
        cell->headlimBuyView->setHidden(true);
        // Only a goods with sale info and a deadline gets its countdown set.
        if (goodsModel.secKillInfo.is_object() && seckillDeadline_) {
            // The time left now, so that configuring the row again never turns the countdown back.
            auto sale = goodsModel.secKillInfo;
            // Clamped at 0, so a deadline already past shows no time left.
            const double left = std::max(0.0, *seckillDeadline_ - foundation::MainLoop::main().now());
            // For example, 30.4 seconds left becomes "30400", the same millisecond unit the reply
            // uses.
            sale["timeRemain"] = std::to_string(static_cast<long long>(std::llround(left * 1000)));
            cell->setActiveTimeDic(sale);
        }
        cell->priceLbl->setAttributedText(priceText(goodsModel.salePrice));
        showListPrice(*cell->originalPriceLbl, goodsModel, Color::whiteColor());
        cell->originalPriceLbl->textColor = Color::whiteColor();
        cell->title->setText(goodsModel.commoName.value_or(""));
        cell->tapTypeNameLbl->setText(goodsModel.words.value_or(""));
        cell->tapTypeNameLbl->setStrikeThroughEnabled(false);
        cell->tapTypeNameLbl->textColor = Color::colorWithRGB255(208, 89, 233);
        // The coupon line takes the first info line; the words line takes the second only when
        // there are exactly two.
        cell->seckillCouponLbl->setText(!seckillInfoList.empty() ? seckillInfoList[0] : "");
        cell->seckillWordsLbl->setText(seckillInfoList.size() == 2 ? seckillInfoList[1] : "");
        // The old target goes first, so a reused cell never calls this screen twice or carries the
        // limited-buy action into another look.
        cell->tapTypeNameBtn->removeTarget(this);
        // Limited-buy look: no timer, the limited-buy tag and backgrounds, and a struck-through
        // pink promotion label whose button opens the shop's goods list.
        if (goodsDetailType == 4) {
            cell->timerView->setHidden(true);
            cell->timerTitile->setHidden(true);
            cell->tagBtn->setImage(ui::Image::imageNamed("双12限购"), Control::Normal);
            cell->headlimBuyView->setHidden(false);
            cell->limBuyTlab->setText("抢购中");
            cell->headImgV->setImage(ui::Image::imageNamed("商品活动价格背景-限购"));
            cell->headTagImgV->setImage(ui::Image::imageNamed("商品详情-标签-限购"));
            const Color pink = Color::colorWithRGB255(236, 79, 141);
            cell->tapTypeNameLbl->setStrikeThroughEnabled(true);
            cell->tapTypeNameLbl->setStrikeThroughColor(pink);
            cell->tapTypeNameLbl->textColor = pink;
            cell->tapTypeNameBtn->addTarget(this, "tapTypeNameBtnClick", Control::TouchUpInside,
                                            [this](Control&) { tapTypeNameBtnClick(); });
        } else {
            // Sale look: the timer with its title, the sale tag and background, and no limited-buy
            // picture or text.
            cell->timerView->setHidden(false);
            cell->timerTitile->setHidden(false);
            cell->timerTitile->setText(goodsModel.timeRemainName.value_or(""));
            cell->tagBtn->setImage(ui::Image::imageNamed("双12秒杀"), Control::Normal);
            cell->headImgV->setImage(ui::Image::imageNamed("商品活动价格背景"));
            cell->headTagImgV->setImage(nullptr);
            cell->limBuyTlab->setText("");
        }
        // The bottom strip shows only with exactly one info line.
        cell->headerCellBottomView->setHidden(seckillInfoList.size() != 1);
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = std::static_pointer_cast<GDSectionThirdCell>(
            tableView.dequeueReusableCellWithIdentifier(GDSectionThirdCell::kIdentifier, indexPath));
        // The shop name comes from obj.outletInfo, mapped afresh on each configure.
        const auto shop = foundation::objectWithKeyValues<MerchantModel>(
            foundation::dictionaryForKey(foundation::dictionaryForKey(dic, "obj"), "outletInfo"));
        cell->shopNameTitile->setText(shop.outletName.value_or(""));
        // All three targets are removed before adding, so a reused cell never fires an old handler
        // alongside the new one.
        cell->shopNameBtn->removeTarget(this);
        cell->inSellerHomeBtn->removeTarget(this);
        cell->consultationBtn->removeTarget(this);
        cell->shopNameBtn->addTarget(this, "shopNameBtnClick", Control::TouchUpInside,
                                     [this](Control&) { shopNameBtnClick(); });
        cell->inSellerHomeBtn->addTarget(this, "inSellerHomeBtnClick", Control::TouchUpInside,
                                         [this](Control&) { inSellerHomeBtnClick(); });
        // The consult button follows what the shop offers: phone only calls, chat and phone open
        // the chat, and neither shows the grey picture with no action.
        const bool chat = !xnSettingIdStr.empty();
        const bool phone = !phoneStr.empty();
        if (!chat && phone) {
            cell->consultationBtn->setTitle("   电话咨询", Control::Normal);
            cell->consultationImgV->setImage(ui::Image::imageNamed("联系电话"));
            cell->consultationBtn->addTarget(this, "telephoneBtnClick", Control::TouchUpInside,
                                             [this](Control&) { telephoneBtnClick(); });
        } else if (chat && phone) {
            cell->consultationBtn->setTitle("   在线咨询", Control::Normal);
            cell->consultationImgV->setImage(ui::Image::imageNamed("双12在线咨询"));
            cell->consultationBtn->addTarget(this, "consultationBtnClick", Control::TouchUpInside,
                                             [this](Control&) { consultationBtnClick(); });
        } else if (!chat && !phone) {
            cell->consultationBtn->setTitle("   在线咨询", Control::Normal);
            cell->consultationImgV->setImage(ui::Image::imageNamed("双12灰色-在线咨询"));
        }
        return cell;
    }
    if (indexPath.section == 2) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(GoodsDetailTuWenCell::kIdentifier, indexPath);
        // The arrow shows only when there is description HTML, matching didSelectRowAtIndexPath.
        cell->accessoryType = tuwenHtmlStr ? ui::TableViewCell::AccessoryType::DisclosureIndicator
                                           : ui::TableViewCell::AccessoryType::None;
        return cell;
    }
    // The rest belong to the life-service section: row 0 is the title row, row 1 the service text.
    if (indexPath.row == 0) {
        return tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath);
    }
    auto cell = std::static_pointer_cast<LifeServiceGoodsDetailCell>(
        tableView.dequeueReusableCellWithIdentifier(LifeServiceGoodsDetailCell::kIdentifier, indexPath));
    cell->serviceContentLab->setText(allStr);
    auto frame = cell->serviceContentLab->frame();
    // The label is sized to the measured text each time the row is configured.
    frame.size.height = serviceTextHeight(allStr);
    cell->serviceContentLab->setFrame(frame);
    return cell;
}

double GoodsDetail::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    switch (indexPath.section) {
        case 0:
            // The sale and limited-buy header is 200 high; the plain price cell is 68.
            return goodsDetailType == 0 ? 68 : 200;
        case 1:
            return 90;
        case 2:
            return 44;
        default:
            break;
    }
    if (indexPath.row == 0) {
        return 44;
    }
    if (allStr.empty()) {
        return 1;
    }
    const double height = serviceTextHeight(allStr);
    // Text up to 17 points high gets 117; taller text gets its height plus 33, so 100 gives 100 −
    // 17 + 50 = 133.
    return height <= 17 ? 117 : height - 17 + 50;
}

double GoodsDetail::heightForHeaderInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

double GoodsDetail::heightForFooterInSection(ui::TableView&, long section) {
    if (section == 0 && goodsDetailType != 0) {
        // Under the sale header the footer is 10 only with exactly two info lines; every other
        // section has a 10-point footer.
        return seckillInfoList.size() == 2 ? 10 : ui::TableView::kNoHeight;
    }
    return 10;
}

void GoodsDetail::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Only the image-text row reacts to a tap.
    if (indexPath.section != 2) {
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Without description HTML the tap only deselects.
    if (tuwenHtmlStr) {
        performSegueWithIdentifier("pushtotuwendetail", this);
    }
}

// MARK: carousel

long GoodsDetail::numberOfPagesInCarousel(ui::BannerCarousel&) {
    // One page per banner URL; after a load there is at least one, the default picture.
    return static_cast<long>(bannerURLsArray.size());
}

std::string GoodsDetail::urlOfPage(ui::BannerCarousel&, long index) {
    // An index outside the URLs gives an empty text.
    return index >= 0 && index < static_cast<long>(bannerURLsArray.size())
               ? bannerURLsArray[static_cast<std::size_t>(index)]
               : std::string();
}

ui::ImagePtr GoodsDetail::placeholderImageOfPage(ui::BannerCarousel&, long) {
    // Every page uses the same placeholder image.
    return ui::Image::imageNamed(GoodsPicture::kPlaceholder);
}

}  // namespace vomo
