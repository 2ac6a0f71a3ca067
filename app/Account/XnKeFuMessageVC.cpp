/*
 * Shows the shopper's customer-service conversations as a paged table, one record per section. A
 * load runs getMessageData, then the request manager, then handlePage, which fills allArray and
 * reloads the table. refreshData resets page to 1 and moves generation_ on, so replies to older
 * loads are dropped, while loadMore asks for whatever page the last reply set. A swipe-delete asks
 * the back end and reloads on success, and a tap opens the shop's chat through the chat service.
 * The table gets this page as its data source and delegate only after the first successful reply.
 */
#include "app/Account/XnKeFuMessageVC.h"

#include <nlohmann/json.hpp>

#include "app/Account/XnKeFuMessageCell.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/ChatService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {
constexpr const char* kCellIdentifier = "XnKeFuMessageCell";
constexpr const char* kPlaceholderImage = "xn_kefu_head_default";
}  // namespace

// Detaches the table so it cannot call back into a page being destroyed.
XnKeFuMessageVC::~XnKeFuMessageVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void XnKeFuMessageVC::loadView() {
    BaseViewController::loadView();
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // Every dequeue with kCellIdentifier yields an XnKeFuMessageCell, and cellForRowAtIndexPath
    // casts to that type on this promise.
    mTableView->registerPrototype(
        kCellIdentifier, [](const std::string& id) { return std::make_shared<XnKeFuMessageCell>(id); });
    view()->addSubview(mTableView);
}

void XnKeFuMessageVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    allArray.clear();
    // A request manager set before the view loads is kept; only a missing one is taken from
    // RequestManager::manager().
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    mTableView->setTableFooterView(ui::View::create());
    if (auto* navigation = navigationController()) {
        navigation->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    page = 1;
    pageSize = 10;

    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // Without a login no load is made; the notification observed below reloads the list once the
    // shopper logs in.
    if (foundation::UserDefaults::standard().boolForKey("UserHasLogin")) {
        getMessageData();
    } else {
        modalToLogin(this);
    }
    // Any login or logout reloads from the first page; the registration's token is kept in
    // loginObserver_.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification&) { userLoginOrLogoutSuccess(); });
}

void XnKeFuMessageVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    navigationItem().setTitle("消息");
}

void XnKeFuMessageVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void XnKeFuMessageVC::getMessageData() {
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<XnKeFuMessageVC>(shared_from_this());
    // page and generation_ are read now, because by the time the reply comes a refresh may have
    // reset page or moved generation_ on.
    const long requestedPage = page;
    const auto generation = generation_;
    requestManager->requestXnKeFuMessageByPageNo(
        std::to_string(page), std::to_string(pageSize),
        [self, hud, requestedPage, generation](const nlohmann::json& reply,
                                               const std::optional<foundation::Error>&) {
            // The loading view and the pull-down spinner end for every reply, stale ones included,
            // before the generation check. The error argument is ignored: only the reply's code
            // decides success.
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->endRefreshing();
            foundation::logLine("getMessageData dic " + foundation::description(reply));
            // Example: a load-more is sent at generation 2, then a pull-down moves generation_ to
            // 3; the load-more reply still ends the spinner but fills nothing.
            if (generation != self->generation_) {
                return;
            }
            self->handlePage(reply, requestedPage);
        });
}

void XnKeFuMessageVC::handlePage(const nlohmann::json& reply, long requestedPage) {
    // Any code other than "0" shows the failure view with a reload button and keeps the records
    // already shown.
    if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        showLoadError(reply);
        return;
    }
    errorTipView->setHidden(true);
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // hasNext 1 shows the footer and moves page on, so the next loadMore asks for the following
    // page (after page 1, page becomes 2). hasNext 0 hides the footer, and any other value leaves
    // both as they were.
    switch (foundation::integerForKey(obj, "hasNext")) {
        case 1:
            footer->setHidden(false);
            page += 1;
            break;
        case 0:
            footer->setHidden(true);
            break;
        default:
            break;
    }
    // The first page starts the list afresh: what was shown may have changed on the back end.
    if (requestedPage == 1 || foundation::integerForKey(obj, "total") < pageSize) {
        // A total below the page size also empties the list first: with pageSize 10 and total 7,
        // the rows replace what was shown instead of being appended.
        allArray.clear();
    }
    const auto& rows = foundation::arrayForKey(obj, "rows");
    // Rows that are not objects are skipped, and a rows value that is not an array adds nothing.
    for (std::size_t i = 0; rows.is_array() && i < rows.size(); ++i) {
        if (!rows[i].is_object()) {
            continue;
        }
        XnKefuModel record;
        XnKefuModel::keyValueTable().fill(record, rows[i]);
        // The stored picture path is turned into a full image address by AppConfig::imageUrl
        // before display.
        record.imgUrl = AppConfig::imageUrl(record.imgUrl);
        allArray.push_back(std::move(record));
    }
    // Data source and delegate are set here on each successful reply, and the table is redrawn
    // from allArray.
    mTableView->setDelegate(this);
    mTableView->setDataSource(this);
    mTableView->reloadData();
    if (allArray.empty()) {
        // No conversation yet: the page says so over the list, with nothing to load again.
        showErrorInFront(kErrorNothingHere, "", "没有数据");
        errorBtn->setHidden(true);
    }
}

void XnKeFuMessageVC::showLoadError(const nlohmann::json& reply) {
    // The back end's msg is shown when present; otherwise a fixed load-failure text is used.
    showErrorInFront(kErrorLoadFailed, "重新加载",
                     foundation::stringForKey(reply, "msg").value_or("数据加载失败"));
}

void XnKeFuMessageVC::refreshData() {
    page = 1;
    // Moving the generation on before the request makes every reply still on its way stale.
    ++generation_;
    getMessageData();
}

void XnKeFuMessageVC::loadMore() {
    // Uses page as the last reply left it and keeps generation_, so only a later refresh drops
    // this reply.
    getMessageData();
}

void XnKeFuMessageVC::userLoginOrLogoutSuccess() {
    // Login and logout both reload from the first page.
    refreshData();
}

void XnKeFuMessageVC::delMessage(const std::string& messageId) {
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<XnKeFuMessageVC>(shared_from_this());
    // The record is removed only on the back end; its row stays until the reload that follows
    // success.
    requestManager->delRecordXnKeFuMessageByMessageId(
        messageId, [self, hud](const nlohmann::json& reply, const std::optional<foundation::Error>&) {
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->endRefreshing();
            foundation::logLine("delMessage dic " + foundation::description(reply));
            // A failed delete shows the load-failure view, whose reload button refreshes the list.
            if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                self->showLoadError(reply);
                return;
            }
            VomoLoadingView::sharedInstance().showHudTo(*self->view(), "删除成功");
            // Success reloads from page 1, and that reload no longer holds the deleted record.
            self->refreshData();
        });
}

void XnKeFuMessageVC::openSDKByShowGoods() {
    platform::services::ChatGoodsInfo goodsInfo;
    goodsInfo.appGoodsInfoType = "0";
    goodsInfo.clientGoodsInfoType = "0";
    auto chat = platform::services::ChatService::shared().chatViewController(xnSettingIdStr, "消息页面",
                                                                             goodsInfo, "", false);
    // The chat page is pushed when it asks for a push and a navigation stack exists; otherwise it
    // is presented inside a new navigation controller.
    if (chat->pushOrPresent && navigationController() != nullptr) {
        navigationController()->pushViewController(chat, true);
        return;
    }
    presentViewController(std::make_shared<ui::NavigationController>(chat), true);
}

void XnKeFuMessageVC::errorBtnClick(ui::Responder* sender) {
    // Only the login-needed and load-failed statuses act; any other status, such as nothing-here,
    // ignores the click.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorLoadFailed) {
        errorTipView->setHidden(true);
        refreshData();
    }
}

const XnKefuModel* XnKeFuMessageVC::recordAt(long section) const {
    // Returns null for a negative or past-the-end section, so a section the list no longer has
    // reads nothing. The pointer lasts only until allArray next changes.
    if (section < 0 || static_cast<std::size_t>(section) >= allArray.size()) {
        return nullptr;
    }
    return &allArray[static_cast<std::size_t>(section)];
}

long XnKeFuMessageVC::numberOfSectionsInTableView(ui::TableView&) {
    // One section per record and one row in each, so indexPath.section is the record's index.
    return static_cast<long>(allArray.size());
}

long XnKeFuMessageVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> XnKeFuMessageVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          IndexPath indexPath) {
    auto cell = std::static_pointer_cast<XnKeFuMessageCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // A missing record returns the dequeued cell unfilled.
    if (const auto* record = recordAt(indexPath.section)) {
        cell->headImgView->setImageWithURL(record->imgUrl, ui::Image::imageNamed(kPlaceholderImage));
        cell->kefuNameLab->setText(record->title);
    }
    return cell;
}

bool XnKeFuMessageVC::canEditRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    const auto* record = recordAt(indexPath.section);
    // Only records the back end marked clearable offer the swipe-delete.
    return record != nullptr && record->clearable;
}

void XnKeFuMessageVC::commitEditingStyle(ui::TableView&, EditingStyle style, IndexPath indexPath) {
    const auto* record = recordAt(indexPath.section);
    if (style == EditingStyle::Delete && record != nullptr) {
        delMessage(record->id);
    }
}

double XnKeFuMessageVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    // Matches the 69-point frame that XnKeFuMessageCell sets.
    return 69;
}

void XnKeFuMessageVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto* record = recordAt(indexPath.section);
    if (record == nullptr) {
        return;
    }
    // The id is stored for openSDKByShowGoods to read; a record with an empty id opens nothing.
    xnSettingIdStr = record->xnSettingId;
    if (!xnSettingIdStr.empty()) {
        openSDKByShowGoods();
    }
}

}  // namespace vomo
