// The shop home's actions: adding to the cart, the cart bar, consulting the shop, the more menu, the rows'
// hand-offs and the segues' preparations.

#include <utility>

#include "app/Checkout/OrderConfirm.h"
#include "app/Common/AddToCartAlert.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/ZeroSelectListItem.h"
#include "app/Common/ZeroSelectListViewController.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsRowCell.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OSellerHomeInfoVC.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {

// Looks up the storyboard `file` and makes its screen `identifier`; yields null when the
// storyboard is not found, and each caller casts the result and stops on null.
std::shared_ptr<ui::ViewController> instantiate(const std::string& file, const std::string& identifier) {
    auto storyboard = ui::Storyboard::storyboardWithName(file);
    return storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
}

}  // namespace

// Finds the row under the touch in the shop table and picks the goods from that row's column `tag
// - base`. A button tagged `base + 1` gives column 1, the second goods of the row. Section 0 and
// touches outside any row give null.
std::shared_ptr<GoodsModel> SellerHome::goodsAt(const ui::TouchEvent& event, long tag, long base) const {
    const auto indexPath = Utils::findIndexPathWithView(*mTableView, event);
    if (!indexPath || indexPath->section != 1) {
        return nullptr;
    }
    const auto* entry = listingRow(indexPath->row);
    const long column = tag - base;
    // Title rows carry no goods. A short last row also needs the bounds check: 3 goods at 2
    // columns leave a final row of 1, so its column 1 tile must give null rather than index past
    // the end.
    if (entry == nullptr || entry->header || column < 0 ||
        static_cast<std::size_t>(column) >= entry->goods.size()) {
        return nullptr;
    }
    return entry->goods[static_cast<std::size_t>(column)];
}

// Builds the goods page from the "First" storyboard, hands it `commoSkuNo` with `pushFromWhere` 0,
// and pushes it. Nothing happens when the screen can't be made or the screen has no navigation
// controller.
void SellerHome::openGoodsDetail(const std::string& commoSkuNo) {
    auto made = instantiate("First", "GoodsDetail");
    auto* detail = dynamic_cast<GoodsDetail*>(made.get());
    if (detail == nullptr || navigationController() == nullptr) {
        return;
    }
    detail->commoSkuNo = commoSkuNo;
    detail->pushFromWhere = 0;
    navigationController()->pushViewController(made, true);
}

// The goods' `productId` is what goes to the goods page here.
void SellerHome::sellerHomeGoodsCell1BtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    // Only the floors and all goods show these rows; a goods of another listing opens nothing.
    if (tableViewStyle != 0 && tableViewStyle != 1 && tableViewStyle != 2) {
        return;
    }
    if (auto goods = goodsAt(event, sender.tag, GoodsRowCell::kTileTag)) {
        openGoodsDetail(goods->productId.value_or(""));
    }
}

// Unlike the first cell kind, this opens the goods page in every listing mode.
void SellerHome::sellerHomeGoodsCell2BtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto goods = goodsAt(event, sender.tag, GoodsRowCell::kTileTag)) {
        openGoodsDetail(goods->productId.value_or(""));
    }
}

// The first cell kind adds with the goods' `imgUrl` and reads the reply itself (`promotion`
// false).
void SellerHome::sellerHomeGoodsCell1AddToCartBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto goods = goodsAt(event, sender.tag, GoodsRowCell::kAddToCartTag)) {
        addToCart(*goods, goods->imgUrl.value_or(""), false);
    }
}

// The second cell kind adds with `defaultPic` and lets the shared alert read the reply
// (`promotion` true).
void SellerHome::sellerHomeGoodsCell2AddToCartBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto goods = goodsAt(event, sender.tag, GoodsRowCell::kAddToCartTag)) {
        addToCart(*goods, goods->defaultPic.value_or(""), true);
    }
}

// Stock is read from the goods' text field, and stock of zero or below ends in a toast with no
// request sent. The completion holds the screen weakly, so a reply arriving after the screen is
// gone is dropped.
void SellerHome::addToCart(const GoodsModel& goods, const std::string& picUrl, bool promotion) {
    if (foundation::integerValue(goods.stock.value_or("")) <= 0) {
        showToast("没库存了");
        return;
    }
    showLoading();
    requestManager->requestAddToCartByProdNo(
        goods.productId, picUrl, std::string("1"), std::string("1"),
        [weak = weakSelf(), promotion](const nlohmann::json& reply,
                                       const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // The indicator comes down before either reading of the reply, so both paths leave the
            // screen uncovered.
            self->hideLoading();
            // Promotion rows: the screen's envelope reading runs first, then the add-to-cart alert
            // shows its result from the whole reply, and the cart bar is left as it is.
            if (promotion) {
                self->errorTipsHandle(reply, error);
                AddToCartAlert::alertTipWithResultDic(reply);
                return;
            }
            // Other rows: a transport error shows its description, otherwise the reply's "msg" is
            // shown. Code 1 then asks the shopper to log in.
            self->showToast(error ? error->localizedDescription() : foundation::textForKey(reply, "msg"));
            if (foundation::integerForKey(reply, "code") == 1) {
                self->modalToLogin(self.get());
            }
            // The cart bar changes only when "obj" carries "priceTotalApp"; amount and pieces are
            // then set together.
            const auto& obj = foundation::dictionaryForKey(reply, "obj");
            if (foundation::hasKey(obj, "priceTotalApp")) {
                self->showCartFigures(obj);
                foundation::logLine("__________购物车商品数量:" +
                                    foundation::textForKey(obj, "prodQuantityApp"));
            }
        });
}

// The checkout tag pushes the order confirmation from "Third" with `merchantModel`, which is still
// null before a shop home reply carried "outletInfo". The cart tag opens the cart, and any other
// tag does nothing.
void SellerHome::cartToolbarBtnClick(ui::Button& sender) {
    if (sender.tag == kCheckoutButtonTag) {
        auto made = instantiate("Third", "OrderConfirm");
        if (auto* confirm = dynamic_cast<OrderConfirm*>(made.get()); confirm && navigationController()) {
            confirm->setMerchantModel(merchantModel);
            navigationController()->pushViewController(made, true);
        }
        return;
    }
    if (sender.tag != kCartButtonTag) {
        return;
    }
    CartTabJump::openCart(*this);
}

// The order of these three items fixes the indices that `rightBtnClick`'s menu handles: 0 and 1
// switch tabs, 2 opens the messages.
void SellerHome::loadListItems() {
    selectListItems = {
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("营业执照首页"), "首页"),
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("商品详情菜单-购物车"), "购物车"),
        ZeroSelectListItem::initWithIconImage(ui::Image::imageNamed("商品详情菜单-消息"), "消息")};
}

// Builds a fresh menu on each tap over the screen. `selectListVC` holds it only weakly, so the
// screen does not keep a dismissed menu alive.
void SellerHome::rightBtnClick() {
    auto menu = ZeroSelectListViewController::initWithItems(selectListItems);
    menu->alphaComponent = 0;
    menu->showListViewControl = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    menu->clickBlock = [weak = weakSelf()](long index) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // The picked index goes unchanged to the tab jump as the tab to select: the home item is
        // tab 0 and the cart item tab 1.
        if (index == 0 || index == 1) {
            CartTabJump::showTab(*self, index);
        } else if (index == 2) {
            auto messages = instantiate("Fourth", "XnKeFuMessageVC");
            if (messages && self->navigationController() != nullptr) {
                self->navigationController()->pushViewController(messages, true);
            }
        }
    };
    selectListVC = menu;
    menu->show();
}

// The header cell's two consult buttons are told apart by tag. The telephone one passes
// `phoneStr`, which stays empty until the header row has been filled.
void SellerHome::sellerHeaderCellConsultBtnClick(ui::Button& sender) {
    if (sender.tag == SellerHeaderCell::kOnlineConsultTag) {
        onlineAdviceClick();
    } else if (sender.tag == SellerHeaderCell::kTelephoneConsultTag) {
        ShopConsult::showPhoneAlert(phoneStr.value_or(""),
                                    std::static_pointer_cast<SellerHome>(shared_from_this()));
    }
}

// Every alert of this screen goes to the consult helper, together with the shop telephone.
void SellerHome::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    ShopConsult::phoneAlertClicked(alertView, buttonIndex, phoneStr.value_or(""));
}

// The chat uses the shop's id and chat setting from the last reply, both possibly absent, and
// names this page as where the consult began.
void SellerHome::onlineAdviceClick() {
    consult_.onlineAdvice(*this, outletIdStr, xnSettingIdStr, "门店首页");
}

// Serves both tables. The history table is checked first because its row numbers mean history
// entries. The shop header row opens the shop's info page. In section 1 only promotion mode
// reacts, and only to title rows of type 2.
void SellerHome::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    foundation::logLine("SellerHome->didselect indexPath.row:" + std::to_string(indexPath.row));
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (&tableView == searchResultsTBView.get()) {
        pickHistoryRow(indexPath.row);
        return;
    }
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto made = instantiate("Second", "QKO2OSellerHomeInfoVC");
        if (auto* info = dynamic_cast<QKO2OSellerHomeInfoVC*>(made.get()); info && navigationController()) {
            info->outletId = outletId;
            navigationController()->pushViewController(made, true);
        }
        return;
    }
    if (indexPath.section != 1 || tableViewStyle != 3) {
        return;
    }
    const auto* entry = listingRow(indexPath.row);
    if (entry != nullptr && entry->header && foundation::integerForKey(*entry->header, "type") == 2) {
        auto made = instantiate("First", "NearbyShopGoodsVC");
        if (auto* goods = dynamic_cast<NearbyShopGoodsVC*>(made.get()); goods && navigationController()) {
            goods->setShopId(outletId);
            navigationController()->pushViewController(made, true);
        }
    }
}

// The goods list inherits the present search word, category and request type. The text page gets
// the business licence address with `pushFromWhere` 2. The goods page gets the `commoSkuNo` of the
// tapped tile.
void SellerHome::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder* sender) {
    const auto& identifier = segue.identifier();
    if (identifier == "pushtosellergoodslist") {
        if (auto list = std::dynamic_pointer_cast<SellerGoodsListVC>(segue.destinationViewController())) {
            list->outletId = outletId;
            list->queryKeyWord = queryKeyWord;
            list->cateNo = cateNo;
            list->merchantModel = merchantModel;
            list->handelRequestGoodsType = handelRequestGoodsType;
        }
    } else if (identifier == "pushtotuwendetail") {
        if (auto page = std::dynamic_pointer_cast<GoodsTuwenDetailVC>(segue.destinationViewController())) {
            page->pushFromWhere = 2;
            page->htmlString = businessLicenseUrl.value_or("");
        }
    } else if (identifier == "pushtogoodsdetailfromsellerhome") {
        auto detail = std::dynamic_pointer_cast<GoodsDetail>(segue.destinationViewController());
        const auto* goods = tileGoods(sender);
        if (!detail || goods == nullptr) {
            return;
        }
        detail->pushFromWhere = 0;
        detail->commoSkuNo = goods->commoSkuNo.value_or("");
    }
}

// Every other segue always goes ahead.
bool SellerHome::shouldPerformSegueWithIdentifier(const std::string& identifier, ui::Responder* sender) {
    // A tile that names no goods would open an empty goods page.
    return identifier != "pushtogoodsdetailfromsellerhome" || tileGoods(sender) != nullptr;
}

// Unlike `goodsAt`, this locates the row from the button's own place in the table rather than from
// a touch, so it serves segues, which carry only a sender. Senders other than buttons give null.
const GoodsModel* SellerHome::tileGoods(ui::Responder* sender) const {
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (button == nullptr) {
        return nullptr;
    }
    // The tiles carry 4000 + their column; the row is the one that holds the button.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, button);
    const auto* entry = indexPath && indexPath->section == 1 ? listingRow(indexPath->row) : nullptr;
    const long column = button->tag - GoodsRowCell::kTileTag;
    if (entry == nullptr || entry->header || column < 0 ||
        static_cast<std::size_t>(column) >= entry->goods.size()) {
        return nullptr;
    }
    return entry->goods[static_cast<std::size_t>(column)].get();
}

}  // namespace vomo
