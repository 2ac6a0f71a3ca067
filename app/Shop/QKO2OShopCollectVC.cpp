/*
 * Lists collected shops and their goods for the category of the collection master, which it finds
 * as the top view controller. It loads from the cached user location and splits each shop's goods
 * into rows of three. Each shop becomes one section: row 0 holds the shop name and a "more"
 * button, and the goods rows follow. Cells report taps with the touch event, and goodsAt turns the
 * touched index path and button tag into a goods item. Both requests capture the page strongly
 * until their completion runs. The master also provides the login presentation and the cart badge
 * this page updates.
 */
#include "app/Shop/QKO2OShopCollectVC.h"

#include <cstdlib>
#include <utility>

#include "app/Common/AddToCartAlert.h"
#include "app/Common/ButtonBadge.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/TopestScreen.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/QKO2OShopCollectVCCell.h"
#include "app/Shop/QKO2OShopCollectVCCellMore.h"
#include "app/Shop/QKO2OShopCollectionMasterVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

constexpr long kGoodsPerRow = 3;

// Returns null when the storyboard cannot be found. Callers then fail their dynamic_cast and
// return.
std::shared_ptr<ui::ViewController> instantiateForCollect(const char* file, const char* identifier) {
    auto storyboard = ui::Storyboard::storyboardWithName(file);
    return storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
}

}  // namespace

QKO2OShopCollectVC::~QKO2OShopCollectVC() {
    // Clears the table's data source and delegate, so the table holds no pointer to this page
    // after it is destroyed.
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

double QKO2OShopCollectVC::goodsRowHeight(double width) {
    // For example, a width of 375 gives (375 - 19) / 3 + 43.5 ≈ 162.17.
    return (width - 19) / 3 + 43.5;
}

std::string QKO2OShopCollectVC::badgeText(double quantity) {
    const auto text = Utils::convertNumberToString(quantity);
    // strtol keeps only the leading integer. If the text is "12.5" the badge shows "12", and text
    // with no leading digits gives "0".
    return std::to_string(std::strtol(text.c_str(), nullptr, 10));
}

QKO2OShopCollectionMasterVC* QKO2OShopCollectVC::collection() {
    // Null whenever the top screen is not a collection master. loadData then does nothing, and
    // modalToLogin falls back to the base class.
    return dynamic_cast<QKO2OShopCollectionMasterVC*>(TopestScreen::topestViewController());
}

void QKO2OShopCollectVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const Rect bounds = ui::Screen::mainScreen().bounds();
    mTableView = ui::TableView::create(Rect{0, 0, bounds.size.width, bounds.size.height},
                                       ui::TableView::Style::Grouped);
    mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
    mTableView->showsVerticalScrollIndicator = false;
    mTableView->contentInset = ui::EdgeInsets{0, 0, kBottomInset, 0};
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Registers both cell kinds with factories, so dequeue always returns a cell of the expected
    // class for each identifier.
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return std::make_shared<QKO2OShopCollectVCCellMore>(identifier);
        },
        QKO2OShopCollectVCCellMore::kReuseIdentifier);
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return std::make_shared<QKO2OShopCollectVCCell>(identifier); },
        QKO2OShopCollectVCCell::kReuseIdentifier);
    view()->addSubview(mTableView);

    // Built again now that the table is there, so that it lies just under the table.
    errorBtn->removeTarget(this);
    errorBtn->removeFromSuperview();
    errorLbl->removeFromSuperview();
    errorTipView->removeFromSuperview();
    createErrorView();

    // Without a cached location nothing is requested: loadData returns early while locationModel
    // is null.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    if (locationModel) {
        loadData();
    }
    loginObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr, [this](const fd::Notification& notification) {
            // Only a successful login reloads. Logout notifications and any other value are
            // ignored.
            if (!fd::textEquals(fd::valueForKey(notification.userInfo(), "LoginOrLogout"), "loginsuccess")) {
                return;
            }
            errorTipView->setHidden(true);
            // The page has no pull-down: what the shopper now may see comes only with a new load.
            loadData();
        });
}

void QKO2OShopCollectVC::loadData() {
    auto* master = collection();
    // Both the master, which supplies the category number, and a location are needed before a
    // request is sent.
    if (master == nullptr || !locationModel) {
        return;
    }
    hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The completion keeps a shared pointer to the page, so the page stays alive until the reply
    // is handled.
    auto self = std::static_pointer_cast<QKO2OShopCollectVC>(shared_from_this());
    requestManager->requestSellerCollectionByLatitude(
        static_cast<float>(locationModel->latitude), static_cast<float>(locationModel->longitude),
        master->productCategoryCollectNo, parameter,
        [self](const std::optional<fd::Error>& error, const nlohmann::json& reply) {
            VomoLoadingView::sharedInstance().hideLoadingHud(self->hud_);
            // pageReplyHandle runs before applyReply, so the error view is settled first.
            // applyReply then depends only on the absence of a transport error, not on the reply's
            // code.
            self->pageReplyHandle(reply, error);
            if (!error) {
                self->applyReply(reply);
            }
        });
}

void QKO2OShopCollectVC::applyReply(const nlohmann::json& reply) {
    // A reply holds the whole category: a reload replaces what an earlier one showed rather than
    // repeating its shops.
    shopInfoDicsArray.clear();
    dataArray.clear();
    // Shops with no goods are skipped in both arrays, so section i of shopInfoDicsArray and
    // dataArray is always the same shop.
    for (const auto& shop : fd::arrayForKey(fd::dictionaryForKey(reply, "obj"), "shopProductList")) {
        const auto& goodsList = fd::arrayForKey(shop, "productList");
        if (goodsList.empty()) {
            continue;
        }
        shopInfoDicsArray.push_back(shop);
        std::vector<std::vector<std::shared_ptr<GoodsModel>>> rows;
        for (const auto& entry : goodsList) {
            auto goods = fd::sharedObjectWithKeyValues<GoodsModel>(entry);
            if (goods->imgUrl) {
                goods->imgUrl = AppConfig::imageUrl(*goods->imgUrl);
            }
            // Opens a new row when there is none yet or the last one is full. Seven goods give
            // rows of 3, 3 and 1.
            if (rows.empty() || static_cast<long>(rows.back().size()) == kGoodsPerRow) {
                rows.emplace_back();
            }
            rows.back().push_back(std::move(goods));
        }
        dataArray.push_back(std::move(rows));
    }
    mTableView->reloadData();
}

void QKO2OShopCollectVC::pageReplyHandle(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    // Hides the error view first, so only the branches that call showError leave it visible.
    errorTipView->setHidden(true);
    view()->bringSubviewToFront(errorTipView.get());
    const auto& code = fd::valueForKey(reply, "code");
    // Either the text "onlogin" or code 1 means a login is needed: the error view offers login and
    // the login screen is presented right away.
    if (fd::textEquals(code, "onlogin") || fd::integerValue(code) == 1) {
        showError(kErrorLoginNeeded, "登录", fd::textForKey(reply, "msg"));
        modalToLogin(this);
        return;
    }
    // Code -1 shows a reload button with the reply's "msg", or "数据加载失败" when there is none.
    if (fd::integerValue(code) == -1) {
        const auto message = fd::stringForKey(reply, "msg");
        showError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
        return;
    }
    // Any other object reply leaves the error view hidden. A "添加成功" message also shows a toast on
    // the top screen.
    if (reply.is_object()) {
        if (fd::textEquals(fd::valueForKey(reply, "msg"), "添加成功")) {
            if (auto* top = TopestScreen::topestViewController()) {
                VomoLoadingView::sharedInstance().showHudTo(*top->view(), "加入购物车成功");
            }
        }
        return;
    }
    // A reply that is not an object ends here, with the error's description or empty text.
    showError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    view()->bringSubviewToFront(errorTipView.get());
}

void QKO2OShopCollectVC::errorBtnClick(ui::Responder* sender) {
    // Offers login again for the login status, reloads for the nothing-here and load-failed
    // statuses, and ignores any other status.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        loadData();
    }
}

void QKO2OShopCollectVC::modalToLogin(ui::Responder* sender) {
    // Prefers the master's login presentation when the master is the top screen.
    if (auto* master = collection()) {
        master->modalToLogin(sender);
        return;
    }
    BaseViewController::modalToLogin(sender);
}

std::shared_ptr<GoodsModel> QKO2OShopCollectVC::goodsAt(const ui::TouchEvent& event, long tag,
                                                        long tagBase) const {
    const auto path = Utils::findIndexPathWithView(*mTableView, event);
    // Row 0 is the shop row, so goods rows start at 1 and row - 1 indexes dataArray[section].
    if (!path || path->section < 0 || path->row < 1) {
        return nullptr;
    }
    const auto section = static_cast<std::size_t>(path->section);
    const auto row = static_cast<std::size_t>(path->row - 1);
    // The column is the tag's offset from the base: base + 2 selects the third goods item of the
    // row. Any index out of range gives null.
    const long column = tag - tagBase;
    if (section >= dataArray.size() || row >= dataArray[section].size() || column < 0 ||
        static_cast<std::size_t>(column) >= dataArray[section][row].size()) {
        return nullptr;
    }
    return dataArray[section][row][static_cast<std::size_t>(column)];
}

void QKO2OShopCollectVC::shopCollectVCCellMoreBtnClick(ui::Button&, const ui::TouchEvent& event) {
    const auto path = Utils::findIndexPathWithView(*mTableView, event);
    // A section outside the shop list returns without opening anything.
    if (!path || path->section < 0 || static_cast<std::size_t>(path->section) >= shopInfoDicsArray.size()) {
        return;
    }
    auto* top = TopestScreen::topestViewController();
    auto made = instantiateForCollect("First", "SellerHome");
    auto* home = dynamic_cast<SellerHome*>(made.get());
    // Nothing is pushed unless there is a top screen with a navigation controller and the
    // storyboard yields a SellerHome.
    if (top == nullptr || home == nullptr || top->navigationController() == nullptr) {
        return;
    }
    home->outletId = fd::textForKey(shopInfoDicsArray[static_cast<std::size_t>(path->section)], "shopId");
    top->navigationController()->pushViewController(made, true);
}

void QKO2OShopCollectVC::shopCollectVCCellBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    auto goods = goodsAt(event, sender.tag, GoodsRowCell::kTileTag);
    auto* top = TopestScreen::topestViewController();
    auto made = instantiateForCollect("First", "GoodsDetail");
    auto* detail = dynamic_cast<GoodsDetail*>(made.get());
    if (!goods || top == nullptr || detail == nullptr || top->navigationController() == nullptr) {
        return;
    }
    // A goods item without productId opens the detail page with an empty commoSkuNo.
    detail->commoSkuNo = goods->productId.value_or("");
    detail->pushFromWhere = GoodsDetailFromOrder;
    top->navigationController()->pushViewController(made, true);
}

void QKO2OShopCollectVC::shopCollectVCCellAddToCartBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto goods = goodsAt(event, sender.tag, GoodsRowCell::kAddToCartTag)) {
        addToCart(*goods);
    }
}

void QKO2OShopCollectVC::addToCart(const GoodsModel& goods) {
    // Stock at or below 0 shows a toast and sends no request.
    if (fd::integerValue(goods.stock.value_or("")) <= 0) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<QKO2OShopCollectVC>(shared_from_this());
    requestManager->requestAddToCartByProdNo(
        goods.productId.value_or(""), goods.imgUrl.value_or(""), std::string("1"), std::string("1"),
        [self](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            VomoLoadingView::sharedInstance().hideLoadingHud(self->hud_);
            auto* top = TopestScreen::topestViewController();
            // The error's description is used only when the reply is not an object; otherwise the
            // reply's "msg" is used. An empty message shows no toast.
            const std::string message =
                error && !reply.is_object() ? error->localizedDescription() : fd::textForKey(reply, "msg");
            if (top != nullptr && !message.empty()) {
                VomoLoadingView::sharedInstance().showHudTo(*top->view(), message);
            }
            const auto code = fd::integerValue(fd::valueForKey(reply, "code"));
            if (code == 1) {
                self->modalToLogin(self.get());
            }
            if (code == -6 || code == -7) {
                AddToCartAlert::alertTipWithResultDic(reply);
            }
            const auto& obj = fd::dictionaryForKey(reply, "obj");
            auto* master = collection();
            // The cart badge changes only on code 0 when "obj" carries "prodQuantityApp" and the
            // master has a badge.
            if (code == 0 && reply.is_object() && fd::hasKey(obj, "prodQuantityApp") && master != nullptr &&
                master->rightBtn1Badge) {
                master->rightBtn1Badge->setBadgeValue(
                    badgeText(fd::doubleValue(fd::valueForKey(obj, "prodQuantityApp"))));
                master->rightBtn1Badge->setBadgeBGColor(ui::Color::redColor());
            }
        });
}

long QKO2OShopCollectVC::numberOfSectionsInTableView(ui::TableView&) {
    // One section per shop, since dataArray holds one entry for each shop kept by applyReply.
    return static_cast<long>(dataArray.size());
}

long QKO2OShopCollectVC::numberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= dataArray.size()) {
        return 0;
    }
    // One shop row plus one row per group of three goods: seven goods give 1 + 3 = 4 rows.
    return static_cast<long>(dataArray[static_cast<std::size_t>(section)].size()) + 1;
}

std::shared_ptr<ui::TableViewCell> QKO2OShopCollectVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             IndexPath indexPath) {
    auto self = std::static_pointer_cast<QKO2OShopCollectVC>(shared_from_this());
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (indexPath.row == 0) {
        auto cell =
            std::static_pointer_cast<QKO2OShopCollectVCCellMore>(tableView.dequeueReusableCellWithIdentifier(
                QKO2OShopCollectVCCellMore::kReuseIdentifier, indexPath));
        cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        cell->delegate = self;
        // section picks the shop in shopInfoDicsArray, because applyReply keeps it aligned with
        // dataArray.
        cell->titleLbl->setText(fd::textForKey(shopInfoDicsArray.at(section), "shopName"));
        return cell;
    }
    auto cell = std::static_pointer_cast<QKO2OShopCollectVCCell>(
        tableView.dequeueReusableCellWithIdentifier(QKO2OShopCollectVCCell::kReuseIdentifier, indexPath));
    cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
    cell->delegate = self;
    // Hands the cell the goods of its row, which holds at most three items.
    cell->setDataArray(dataArray.at(section).at(static_cast<std::size_t>(indexPath.row - 1)));
    return cell;
}

double QKO2OShopCollectVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    // The shop row has a fixed height, and every goods row takes its height from the screen width.
    return indexPath.row == 0 ? kShopRowHeight : goodsRowHeight(screenWidth());
}

double QKO2OShopCollectVC::heightForHeaderInSection(ui::TableView&, long) {
    // Every section has a fixed 10-point header and a 5-point footer.
    return 10;
}

double QKO2OShopCollectVC::heightForFooterInSection(ui::TableView&, long) {
    return 5;
}

}  // namespace vomo
