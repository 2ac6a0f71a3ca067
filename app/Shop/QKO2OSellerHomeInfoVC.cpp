/*
 * Shows a shop's information page as a table of one-row sections. `loadView` builds the table and
 * registers its three row kinds, and `viewDidLoad` connects the table and calls `loadData`. The
 * request for `outletId` is read by `readReply` into `merchantModel`, the consult ids, the monthly
 * sales and `promotionArray`. `sectionAt` then maps section numbers to header, promotions and
 * information for every table callback. Taps from the two information rows open the
 * limited-purchase page, the consult channels or the licence picture.
 */
#include "app/Shop/QKO2OSellerHomeInfoVC.h"

#include <utility>

#include "app/Common/GoodsPicture.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/MerchantModel.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell1.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell2.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// Shown when the reply is not a dictionary. The error button then offers the shop's goods.
constexpr const char* kShopNotSetUp = "该门店未配置首页";

}  // namespace

QKO2OSellerHomeInfoVC::QKO2OSellerHomeInfoVC() = default;

QKO2OSellerHomeInfoVC::~QKO2OSellerHomeInfoVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void QKO2OSellerHomeInfoVC::loadView() {
    BaseViewController::loadView();
    const double width = foundation::Screen::main().width;
    const double height = foundation::Screen::main().height;
    // The view starts at full screen size, and `viewDidLoad` then moves the table below the bars.
    view()->setFrame(Rect(0, 0, width, height));
    view()->setBackgroundColor(ui::Color::whiteColor());
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The header row is a prototype, and the two information rows are classes. Each factory builds
    // its cell with the identifier it is given.
    mTableView->registerPrototype(SellerHeaderCell::kReuseIdentifier, [](const std::string& identifier) {
        return std::make_shared<SellerHeaderCell>(identifier);
    });
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return std::make_shared<QKO2OSellerHomeInfoVCCell1>(identifier);
        },
        QKO2OSellerHomeInfoVCCell1::kIdentifier);
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return std::make_shared<QKO2OSellerHomeInfoVCCell2>(identifier);
        },
        QKO2OSellerHomeInfoVCCell2::kIdentifier);
    view()->addSubview(mTableView);
}

void QKO2OSellerHomeInfoVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle("门店信息");
    mTableView->setFrame(tableFrameBelowBars());
    mTableView->setBackgroundColor(ui::Color::colorWithWhite(0.92));
    mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Starts empty, so the page has no promotions section until a reply brings tags.
    promotionArray = nlohmann::json::array();
    loadData();
}

void QKO2OSellerHomeInfoVC::showToast(const std::string& text) {
    VomoLoadingView::sharedInstance().showHudTo(*view(), text);
}

void QKO2OSellerHomeInfoVC::loadData() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The page keeps itself until the reply has been shown: it never cancels the request.
    auto self = std::static_pointer_cast<QKO2OSellerHomeInfoVC>(shared_from_this());
    requestManager->requestMerchantsHomeByOutletId(
        outletId, [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // The loading view is hidden on every path. A failed request only shows a toast and
            // leaves the table as it was.
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                self->showToast(error->localizedDescription());
                return;
            }
            if (!reply.is_object()) {
                self->showError(kErrorNothingHere, "全部商品", kShopNotSetUp);
                return;
            }
            self->readReply(reply);
            // Reloaded even when `readReply` found no shop. The table then has no sections,
            // because `merchantModel` is still null.
            self->mTableView->reloadData();
        });
}

void QKO2OSellerHomeInfoVC::readReply(const nlohmann::json& reply) {
    // The shop is read whatever the reply's "code"; a reply without a shop leaves the table empty.
    const auto& outletInfo =
        foundation::dictionaryForKey(foundation::valueForKey(reply, "obj"), "outletInfo");
    // Only a dictionary under "obj" then "outletInfo" counts as a shop, and anything else leaves
    // the earlier data in place.
    if (!outletInfo.is_object()) {
        return;
    }
    // `businessTimesArr` keeps every period. The reset clears whatever the mapping put in
    // `businessTimes`, so that field then holds only the first period or nothing.
    merchantModel = foundation::sharedObjectWithKeyValues<MerchantModel>(outletInfo);
    const auto& periods = foundation::arrayForKey(outletInfo, "businessTimes");
    merchantModel->businessTimesArr = periods;
    merchantModel->businessTimes.reset();
    if (!periods.empty()) {
        merchantModel->businessTimes = foundation::objectWithKeyValues<MerchantDetailModel>(periods.front());
    }
    outletIdStr = foundation::stringForKey(outletInfo, "outletId");
    xnSettingIdStr = foundation::stringForKey(outletInfo, "xnSettingId");
    salesVolumeOfMonth = foundation::integerForKey(outletInfo, "salesVolumeOfMonth");
    // Only a non-empty list replaces the tags. If a first reply had 2 tags and a later one has
    // none, the 2 stay.
    if (const auto& tags = foundation::arrayForKey(outletInfo, "promotionTags"); !tags.empty()) {
        promotionArray = tags;
    }
}

void QKO2OSellerHomeInfoVC::errorBtnClick(ui::Responder* /*sender*/) {
    // The no-data state offers the shop's goods instead of its information.
    if (errorStatus != kErrorNothingHere) {
        return;
    }
    auto made = instantiate("First", "SellerGoodsListVC");
    auto* list = dynamic_cast<SellerGoodsListVC*>(made.get());
    if (list == nullptr || navigationController() == nullptr) {
        return;
    }
    list->outletId = outletId;
    // Opens the list in its all-goods mode for the same `outletId`.
    list->handelRequestGoodsType = GoodsListAllGoods;
    navigationController()->pushViewController(made, true);
}

std::shared_ptr<ui::ViewController> QKO2OSellerHomeInfoVC::instantiate(const std::string& file,
                                                                       const std::string& identifier) const {
    auto storyboard = ui::Storyboard::storyboardWithName(file);
    // Null when the interface file cannot be found, and every caller then does nothing.
    return storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
}

// With promotions, sections 0, 1 and 2 are header, promotions and information. Without them,
// sections 0 and 1 are header and information.
QKO2OSellerHomeInfoVC::Section QKO2OSellerHomeInfoVC::sectionAt(long section) const {
    if (section == 0) {
        return Section::Header;
    }
    return section == 1 && !promotionArray.empty() ? Section::Promotions : Section::Information;
}

long QKO2OSellerHomeInfoVC::numberOfSectionsInTableView(ui::TableView&) {
    // No sections until a reply has given a shop.
    if (!merchantModel) {
        return 0;
    }
    return promotionArray.empty() ? 2 : 3;
}

long QKO2OSellerHomeInfoVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> QKO2OSellerHomeInfoVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                IndexPath indexPath) {
    // Both information rows get the page as their delegate, so their taps come back to the two
    // handlers below.
    auto self = std::static_pointer_cast<QKO2OSellerHomeInfoVC>(shared_from_this());
    switch (sectionAt(indexPath.section)) {
        case Section::Header: {
            auto cell = std::static_pointer_cast<SellerHeaderCell>(
                tableView.dequeueReusableCellWithIdentifier(SellerHeaderCell::kReuseIdentifier, indexPath));
            cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
            cell->sellerName->setText(merchantModel->outletName.value_or(""));
            // For example, 12 gives "月售12单".
            cell->salesVolumeOfMonthLab->setText("月售" + std::to_string(salesVolumeOfMonth) + "单");
            // The header's consult buttons have no use here: the information block below carries them.
            cell->onlineAdviceBtn->setHidden(true);
            cell->telephoneAdviceBtn->setHidden(true);
            GoodsPicture::load(
                *cell->imgView, AppConfig::imageUrl(merchantModel->url.value_or("")),
                [](const foundation::Error& error) {
                    foundation::logLine("商家cell 加载图片失败 :" + error.localizedDescription());
                });
            return cell;
        }
        case Section::Promotions: {
            auto cell = std::static_pointer_cast<QKO2OSellerHomeInfoVCCell1>(
                tableView.dequeueReusableCellWithIdentifier(QKO2OSellerHomeInfoVCCell1::kIdentifier,
                                                            indexPath));
            cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
            cell->delegate = self;
            cell->setDataArray(promotionArray);
            return cell;
        }
        case Section::Information: {
            auto cell = std::static_pointer_cast<QKO2OSellerHomeInfoVCCell2>(
                tableView.dequeueReusableCellWithIdentifier(QKO2OSellerHomeInfoVCCell2::kIdentifier,
                                                            indexPath));
            cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
            cell->delegate = self;
            cell->setMModel(merchantModel);
            return cell;
        }
    }
    return nullptr;
}

double QKO2OSellerHomeInfoVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    switch (sectionAt(indexPath.section)) {
        case Section::Header:
            return kHeaderRowHeight;
        case Section::Promotions:
            // One line per tag, so 3 tags make the row 3 × `kLineHeight` high.
            return QKO2OSellerHomeInfoVCCell1::kLineHeight * static_cast<double>(promotionArray.size());
        case Section::Information:
            // The row is shorter when the shop offers no consult channel.
            return QKO2OSellerHomeInfoVCCell2::hasConsultChannel(merchantModel.get())
                       ? kInfoRowHeight
                       : kInfoRowHeightWithoutConsult;
    }
    return 0;
}

double QKO2OSellerHomeInfoVC::heightForHeaderInSection(ui::TableView&, long section) {
    // The header section has no section title, and every other section gets a labelled header.
    return section == 0 ? ui::TableView::kNoHeight : kSectionHeaderHeight;
}

double QKO2OSellerHomeInfoVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

std::shared_ptr<ui::View> QKO2OSellerHomeInfoVC::viewForHeaderInSection(ui::TableView&, long section) {
    if (section == 0) {
        return nullptr;
    }
    const double width = view()->bounds().width();
    auto header = ui::View::create(Rect(0, 0, width, kSectionHeaderHeight));
    header->setBackgroundColor(ui::Color::clearColor());
    auto label = ui::Label::create(Rect(15, 12, width - 16, 20));
    label->setBackgroundColor(ui::Color::clearColor());
    label->font = ui::Font::systemFontOfSize(14);
    label->textColor = ui::Color::grayColor();
    label->setText(sectionAt(section) == Section::Promotions ? "门店活动" : "门店信息");
    header->addSubview(label);
    return header;
}

void QKO2OSellerHomeInfoVC::sellerHomeInfoVCCell1BtnClick(ui::Button&, const nlohmann::json& dic) {
    // Only type 2 tags, the limited-purchase ones, open a page; any other tag does nothing.
    if (foundation::integerForKey(dic, "type") != 2) {
        return;
    }
    auto made = instantiate("First", "NearbyShopGoodsVC");
    auto* goods = dynamic_cast<NearbyShopGoodsVC*>(made.get());
    if (goods == nullptr || navigationController() == nullptr) {
        return;
    }
    // Passes the id the page was opened with, not `outletIdStr` from the reply.
    goods->setShopId(outletId);
    navigationController()->pushViewController(made, true);
}

void QKO2OSellerHomeInfoVC::sellerHomeInfoVCCell2BtnClick(ui::Button& sender,
                                                          const std::shared_ptr<MerchantModel>& model) {
    // The cell's button tag decides the action, and an unknown tag does nothing.
    switch (sender.tag) {
        case QKO2OSellerHomeInfoVCCell2::kOnlineConsultTag:
            onlineAdviceClick();
            break;
        case QKO2OSellerHomeInfoVCCell2::kPhoneConsultTag:
            // The number is read from `merchantModel` at tap time and is empty without a shop.
            // `clickedButtonAtIndex` answers the alert.
            ShopConsult::showPhoneAlert(merchantModel ? merchantModel->telephone.value_or("") : "",
                                        std::static_pointer_cast<QKO2OSellerHomeInfoVC>(shared_from_this()));
            break;
        case QKO2OSellerHomeInfoVCCell2::kLicenceTag: {
            // The licence address comes from the model the cell passes. An empty address opens
            // nothing.
            const auto address = model ? model->businessLicenseUrl.value_or("") : "";
            if (address.empty()) {
                return;
            }
            auto made = instantiate("First", "GoodsTuwenDetailVC");
            auto* page = dynamic_cast<GoodsTuwenDetailVC*>(made.get());
            if (page == nullptr || navigationController() == nullptr) {
                return;
            }
            // The plain-address mode: a relative path gets the picture base, as the logo does.
            page->pushFromWhere = 0;
            page->htmlString = AppConfig::imageUrl(address);
            navigationController()->pushViewController(made, true);
            break;
        }
        default:
            break;
    }
}

void QKO2OSellerHomeInfoVC::onlineAdviceClick() {
    // Uses the ids read from the last reply, with "门店首页" naming where the consult started.
    consult_.onlineAdvice(*this, outletIdStr, xnSettingIdStr, "门店首页");
}

void QKO2OSellerHomeInfoVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // The number is read again when the alert is answered, so it matches the shop shown then.
    ShopConsult::phoneAlertClicked(alertView, buttonIndex,
                                   merchantModel ? merchantModel->telephone.value_or("") : "");
}

}  // namespace vomo
