#include "app/Promotion/IndexSeckillVC.h"

#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/SeckillGoodListCell.h"
#include "app/Promotion/SeckillListCell.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// Posting this notification name from anywhere calls refreshData through the observer added in
// viewDidLoad.
constexpr const char* kRefreshNotification = "seckillListFuc";
constexpr const char* kNoSaleText = "目前没有秒杀活动,敬请期待。。";
constexpr const char* kEmptySlotText = "当前时间段无秒杀商品";
constexpr double kCatSide = 120;
// doSomething scrolls to this vertical offset, which lies above the content's top edge.
constexpr double kBackToTopTop = -64;

/// A picture path as an address: an absent one stays absent.
void completePicture(ProductListModel& record) {
    // Turns a relative picture path into a full address. It is applied to the banner record and to
    // each goods record.
    if (record.imgUrl) {
        record.imgUrl = AppConfig::imageUrl(*record.imgUrl);
    }
}

}  // namespace

// The table was given raw pointers to this controller in showTable; clearing them leaves the table
// no pointer to a destroyed controller.
IndexSeckillVC::~IndexSeckillVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

// The title is kept as well as set, because viewWillAppear sets it again each time the screen
// comes back.
void IndexSeckillVC::setTitileStr(std::string title) {
    titileStr = std::move(title);
    setTitle(titileStr);
}

void IndexSeckillVC::loadView() {
    BaseViewController::loadView();
    // The list fills the screen under the bars, which give it its top inset.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // Both prototypes must be registered before the first dequeue, since cellForRowAtIndexPath
    // dequeues by their identifiers.
    SeckillListCell::registerPrototype(*mTableView);
    SeckillGoodListCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void IndexSeckillVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Keeps the error view from BaseViewController above the table added in loadView.
    view()->bringSubviewToFront(errorTipView.get());
    // An empty timeId makes the first load slotless; a false isHideWaitViewBool lets it show the
    // indicator.
    timeId.clear();
    isHideWaitViewBool = false;
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    seckillArray.clear();
    grabeTimesArray.clear();
    allDic = nlohmann::json::object();

    mTableView->setTableFooterView(ui::View::create(Rect{}));
    if (auto* navigation = navigationController()) {
        navigation->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    pageNo = 1;
    pageSize = 10;

    // Pulling down calls refreshData; reaching the footer calls loadMore.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    tempProductListModel = ProductListModel();
    grabeTime = ProductListModel();

    // The button sits 60 points from the right edge and 100 from the bottom. It stays hidden until
    // scrollViewDidScroll passes kBackToTopShowOffset.
    const Rect bounds = view()->bounds();
    topBtn = ui::Button::create(ui::Button::ButtonType::Custom,
                                Rect{bounds.size.width - 60, bounds.size.height - 100, 40, 40});
    topBtn->setBackgroundImage(ui::Image::imageNamed("fantou"), ui::Control::Normal);
    topBtn->setClipsToBounds(true);
    topBtn->accessibilityLabel = "fantou";
    topBtn->setHidden(true);
    topBtn->addTarget(this, "doSomething", ui::Control::TouchUpInside,
                      [this](ui::Control&) { doSomething(); });
    view()->addSubview(topBtn);

    // generation_ is still 0 here, so send treats this first load as a fresh, replacing list.
    getSeckillData();
    // The observer token is held in refreshObserver_ for as long as the controller lives.
    refreshObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        kRefreshNotification, nullptr, [this](const fd::Notification&) { refreshData(); });
}

void IndexSeckillVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    setTitle(titileStr);
    // A screen that becomes visible again shows the indicator and visible-only messages for later
    // loads.
    isHideWaitViewBool = false;
    // The page counter stays: the rows shown are still the pages loaded so far.
}

void IndexSeckillVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    isHideWaitViewBool = true;
}

void IndexSeckillVC::getSeckillData() {
    // Without a slot, applyList rebuilds the header's slot list from the reply.
    send(std::string(), false);
}

void IndexSeckillVC::getSeckillDataChooseBtn(const std::string& slotId) {
    // With a slot, the current slot list is kept and only the goods change.
    send(slotId, true);
}

void IndexSeckillVC::send(const std::string& slotId, bool withSlot) {
    // The first load and every refresh start a new list; a load-more adds to the current one.
    const bool fresh = refreshBool || generation_ == 0;
    if (fresh) {
        ++generation_;
        replacing_ = true;
    }
    // The page is captured at send time, so a "hasNext" of 1 advances pageNo from the page this
    // reply answers.
    const LoadStamp stamp{generation_, withSlot, fresh, pageNo};
    if (!isHideWaitViewBool) {
        hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    }
    // Without a cached location, the request carries 0,0.
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    auto self = std::static_pointer_cast<IndexSeckillVC>(shared_from_this());
    // The error argument is ignored; handleReply decides everything from the reply body alone.
    requestManager->requestSeckillCompleteWithLatitude(
        latitude, longitude, std::to_string(pageNo), std::to_string(pageSize), slotId,
        [self, stamp](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            self->handleReply(reply, stamp);
        });
}

void IndexSeckillVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void IndexSeckillVC::handleReply(const nlohmann::json& reply, const LoadStamp& stamp) {
    // Example: a load-more goes out under generation 1, then a refresh moves to 2. The page-2
    // reply of generation 1 ends here.
    if (stamp.generation != generation_) {
        // A newer list is on its way; its reply hides the indicator and ends the refreshing.
        fd::logLine("IndexSeckillVC->dropped a reply of page " + std::to_string(stamp.page));
        return;
    }
    if (stamp.replace) {
        // Once the replacing reply is in, loadMore may request pages again.
        replacing_ = false;
    }
    VomoLoadingView::sharedInstance().hideLoadingHud(hud_);
    endRefreshing();
    fd::logLine("dic " + fd::description(reply));
    // A reply that is not an object only ends the indicator and the refresh controls; lists and
    // views stay as they were.
    if (!reply.is_object()) {
        return;
    }
    // Code 0 brings a list, −1 a failure with an optional "msg", and 1 means no sale; any other
    // code changes nothing.
    const auto code = fd::integerValue(fd::valueForKey(reply, "code"));
    if (code == 0) {
        applyList(fd::dictionaryForKey(reply, "obj"), stamp);
    } else if (code == -1) {
        showLoadFailure(reply);
    } else if (code == 1) {
        noSeckillAct();
    }
}

void IndexSeckillVC::applyList(const nlohmann::json& obj, const LoadStamp& stamp) {
    // A missing or non-object "obj" becomes an empty object, so the lookups below fall back to
    // their defaults.
    allDic = obj.is_object() ? obj : nlohmann::json::object();
    const double now = fd::MainLoop::main().now();
    // The deadline is fixed once from this reply, so reused header cells all count down to the
    // same instant.
    deadline_ = SeckillListCell::deadlineOf(allDic, now);
    // "timeRemain" is in milliseconds and the division truncates: −999 gives 0 (not ended), while
    // −1000 gives −1 (ended).
    loadedSaleEnded_ = fd::integerValue(fd::valueForKey(allDic, "timeRemain")) / 1000 < 0;
    if (!loadedSaleEnded_) {
        // A sale still running re-arms the once-only reload, so a later ended sale can trigger it
        // again.
        reloadedForEndedSale_ = false;
    }
    if (stamp.replace) {
        seckillArray.clear();
    }
    if (!stamp.withSlot) {
        grabeTimesArray.clear();
    }
    errorTipView->setHidden(true);
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    if (footer) {
        footer->setHidden(false);
    }
    // A "hasNext" of 0 hides the footer and 1 moves to the next page; any other value leaves the
    // footer shown and pageNo as it was.
    switch (fd::integerForKey(allDic, "hasNext")) {
        case 0:
            if (footer) {
                footer->setHidden(true);
            }
            break;
        case 1:
            pageNo = stamp.page + 1;
            break;
        default:
            break;
    }
    grabeTime = fd::objectWithKeyValues<ProductListModel>(fd::dictionaryForKey(allDic, "grabeTime"));
    completePicture(grabeTime);
    for (auto& goods : fd::objectArrayWithKeyValuesArray<ProductListModel>(fd::arrayForKey(allDic, "data"))) {
        completePicture(goods);
        seckillArray.push_back(std::move(goods));
    }
    // Slotless loads end in this branch, so the empty-slot message below applies only to slot
    // loads.
    if (!stamp.withSlot) {
        for (auto& slot :
             fd::objectArrayWithKeyValuesArray<SeckillGoodsModel>(fd::arrayForKey(allDic, "grabeTimes"))) {
            if (slot.imgUrl) {
                slot.imgUrl = AppConfig::imageUrl(*slot.imgUrl);
            }
            grabeTimesArray.push_back(std::move(slot));
        }
        // A covered screen shows the table even without slots, so the empty state appears only on
        // a visible one.
        if (isHideWaitViewBool || !grabeTimesArray.empty()) {
            showTable();
        } else {
            noSeckillAct();
            // The rows must agree with the emptied lists the no-sale view covers.
            if (tableConnected_) {
                mTableView->reloadData();
            }
        }
        return;
    }
    // A slot with no goods shows a passing message, and the header row is still displayed.
    if (!isHideWaitViewBool && seckillArray.empty()) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), kEmptySlotText);
    }
    showTable();
}

void IndexSeckillVC::showTable() {
    // Data source and delegate are attached once. Until then the table asks for no rows, which
    // keeps the empty lists hidden before the first reply.
    if (!tableConnected_) {
        tableConnected_ = true;
        mTableView->setDataSource(this);
        mTableView->setDelegate(this);
    }
    mTableView->reloadData();
    view()->bringSubviewToFront(topBtn.get());
}

void IndexSeckillVC::showLoadFailure(const nlohmann::json& reply) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hud_);
    const auto message = fd::stringForKey(reply, "msg");
    // The load-failed status makes the error button call refreshData. The reply's "msg" is shown
    // when present.
    showError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
    // A failure shown after the empty state must not keep the empty-state picture.
    if (catImage_) {
        catImage_->setHidden(true);
    }
}

void IndexSeckillVC::noSeckillAct() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The picture is created once inside the error view; its frame is set anew each time from the
    // label's current position.
    if (!catImage_) {
        catImage_ = ui::ImageView::create(Rect{});
        catImage_->setImage(ui::Image::imageNamed("cat"));
        errorTipView->addSubview(catImage_);
    }
    catImage_->setFrame(Rect{width / 2 - kCatSide / 2, errorLbl->frame().origin.y - 130, kCatSide, kCatSide});
    catImage_->setHidden(false);
    errorStatus = kErrorNothingHere;
    errorTipView->setHidden(false);
    // The empty state offers no retry; its status also makes errorBtnClick do nothing.
    errorBtn->setHidden(true);
    errorLbl->setHidden(false);
    errorLbl->setText(kNoSaleText);
}

void IndexSeckillVC::errorBtnClick(ui::Responder*) {
    if (errorStatus == kErrorLoadFailed) {
        refreshData();
    }
}

void IndexSeckillVC::refreshData() {
    // A refresh restarts at page 1 in the kept slot, or in the running sale when no slot is kept.
    pageNo = 1;
    refreshBool = true;
    if (!timeId.empty()) {
        getSeckillDataChooseBtn(timeId);
    } else {
        getSeckillData();
    }
}

void IndexSeckillVC::loadMore() {
    // No request goes out while a list is being replaced. The footer is stopped so it can fire
    // again later.
    if (replacing_) {
        // The list is being replaced; its reply says whether there is a next page.
        if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
            footer->endRefreshing();
        }
        return;
    }
    refreshBool = false;
    // This path always sends withSlot even when timeId is empty, so paging never rebuilds the
    // header's slot list.
    getSeckillDataChooseBtn(timeId);
}

void IndexSeckillVC::seckillListCellBtnClick(ui::Button& sender) {
    fd::logLine("btn tag " + std::to_string(sender.tag));
    // Slot buttons carry kFirstSlotTag plus their index: a tag of kFirstSlotTag + 2 picks
    // grabeTimesArray[2], and tags outside the list are ignored.
    const long index = sender.tag - SeckillListCell::kFirstSlotTag;
    if (grabeTimesArray.empty() || index < 0 || static_cast<std::size_t>(index) >= grabeTimesArray.size()) {
        return;
    }
    pageNo = 1;
    refreshBool = true;
    // A slot without an id sends an empty slot id and keeps an empty timeId, so a later refresh
    // goes back to the running sale.
    const std::string slotId = grabeTimesArray[static_cast<std::size_t>(index)].timeId.value_or("");
    getSeckillDataChooseBtn(slotId);
    timeId = slotId;
}

void IndexSeckillVC::seckillListTimeOut() {
    // Without this guard, a reload that brings the same ended sale would reload again at each
    // countdown end.
    if (loadedSaleEnded_) {
        // A sale that had already ended when it came reloads once, not at every tick of a list that
        // keeps bringing it.
        if (reloadedForEndedSale_) {
            return;
        }
        reloadedForEndedSale_ = true;
    }
    // The countdown's end drops the kept slot and shows the indicator even if the screen was
    // marked covered.
    timeId.clear();
    isHideWaitViewBool = false;
    pageNo = 1;
    refreshBool = true;
    getSeckillData();
}

void IndexSeckillVC::seckillGoodBtnClick(ui::Button& sender) {
    fd::logLine("btn tag " + std::to_string(sender.tag));
    // The goods button's tag is kButtonTagBase plus the row; tags outside seckillArray are
    // ignored.
    const long row = sender.tag - SeckillGoodListCell::kButtonTagBase;
    if (row < 0 || static_cast<std::size_t>(row) >= seckillArray.size()) {
        return;
    }
    openGoods(seckillArray[static_cast<std::size_t>(row)]);
}

void IndexSeckillVC::openGoods(const ProductListModel& goods) {
    // The goods are kept for prepareForSegue, which runs during the segue started on the next
    // line.
    tempProductListModel = goods;
    performSegueWithIdentifier("pushtogoodsdetailfromsellerhome", this);
}

void IndexSeckillVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() != "pushtogoodsdetailfromsellerhome") {
        return;
    }
    auto detail = std::dynamic_pointer_cast<GoodsDetail>(segue.destinationViewController());
    if (!detail) {
        return;
    }
    const auto& productId = tempProductListModel.productId;
    // A missing or empty productId leaves the detail's commoSkuNo as it was.
    if (productId && !productId->empty()) {
        detail->commoSkuNo = *productId;
    }
    detail->pushFromWhere = GoodsDetailFromHome;
    fd::logLine("goodsDetail.commoSkuNo :" + (detail->commoSkuNo.empty() ? "(null)" : detail->commoSkuNo));
}

void IndexSeckillVC::doSomething() {
    mTableView->setContentOffset(ui::Point{0, kBackToTopTop}, true);
}

long IndexSeckillVC::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

long IndexSeckillVC::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 0 always has its single header row, even when seckillArray is empty.
    return section == 0 ? 1 : static_cast<long>(seckillArray.size());
}

std::shared_ptr<ui::TableViewCell> IndexSeckillVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         IndexPath indexPath) {
    auto self = std::static_pointer_cast<IndexSeckillVC>(shared_from_this());
    if (indexPath.section == 0) {
        auto cell = std::static_pointer_cast<SeckillListCell>(
            tableView.dequeueReusableCellWithIdentifier(SeckillListCell::kIdentifier, indexPath));
        cell->delegate = self;
        // The header gets the whole "obj" along with the fixed deadline, so its countdown does not
        // restart on reuse.
        cell->setActiveTimeDic(allDic, deadline_);
        cell->adwordsLab->setText(fd::textForKey(allDic, "adwords"));
        cell->timeRemainNameLab->setText(fd::textForKey(allDic, "timeRemainName"));
        // With no slots, the banner, the slot buttons and the selection style are left as the
        // reused cell already has them.
        if (!grabeTimesArray.empty()) {
            cell->headImgV->setImageWithURL(grabeTime.imgUrl.value_or("(null)"),
                                            ui::Image::imageNamed("秒杀banner"));
            cell->setActiveTimeArr(grabeTimesArray);
            cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        }
        return cell;
    }
    auto cell = std::static_pointer_cast<SeckillGoodListCell>(
        tableView.dequeueReusableCellWithIdentifier(SeckillGoodListCell::kIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The buy button is wired only when showGoods returns true. The weak pointer keeps the button
    // from holding the controller alive, and the cast check skips senders that are not buttons.
    if (cell->showGoods(seckillArray.at(row), indexPath.row)) {
        std::weak_ptr<IndexSeckillVC> weakSelf = self;
        cell->seckillGoodBtn->addTarget(this, "seckillGoodBtnClick:", ui::Control::TouchUpInside,
                                        [weakSelf](ui::Control& sender) {
                                            auto screen = weakSelf.lock();
                                            auto* button = dynamic_cast<ui::Button*>(&sender);
                                            if (screen && button != nullptr) {
                                                screen->seckillGoodBtnClick(*button);
                                            }
                                        });
    }
    return cell;
}

double IndexSeckillVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        // The header's height follows the screen width; goods rows have a fixed height.
        return SeckillListCell::heightForWidth(ui::Screen::mainScreen().bounds().size.width);
    }
    return SeckillGoodListCell::kRowHeight;
}

void IndexSeckillVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only goods rows that exist open the detail; the header row is just deselected.
    if (indexPath.section != 1 || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= seckillArray.size()) {
        return;
    }
    openGoods(seckillArray[static_cast<std::size_t>(indexPath.row)]);
}

void IndexSeckillVC::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // The offset at the start of a drag is the reference used for the exact-threshold case in
    // scrollViewDidScroll.
    lastContentOffset = scrollView.contentOffset().y;
}

void IndexSeckillVC::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().y;
    // Below 50 the button hides and above 50 it shows. At exactly 50 it hides only when the drag
    // began lower down: starting at 80 hides it, starting at 20 leaves it as it was.
    if (offset < kBackToTopShowOffset) {
        topBtn->setHidden(true);
    } else if (offset > kBackToTopShowOffset) {
        topBtn->setHidden(false);
    } else if (offset < lastContentOffset) {
        topBtn->setHidden(true);
    }
}

}  // namespace vomo
