/*
 * Runs a product-category collection screen. On load it reads the cached location and, if there is
 * one, requests the collection. Each reply goes first through collectionReplyHandle for the error
 * view; when no error came, applyReply gathers the named categories, sets the title and builds the
 * tab strip and the drop-down grid. The strip's arrow, the gray overlay and the grid buttons all
 * act through setGridOpen, which keeps the overlay, grid, label, arrow turn and highlighted
 * category in step.
 */
#include "app/Shop/QKO2OShopCollectionMasterVC.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <utility>

#include "app/Common/ButtonBadge.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/HYPageView.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {

// The page view's top, where the strip sits.
constexpr double kPageTop = 64;
// The grid and its overlay both start here, 44 below the strip's top.
constexpr double kGridTop = 108;
constexpr double kGridButtonHeight = 35;
constexpr double kCollectCatSide = 120;
// Shown in the error view when the reply lists no shop.
constexpr const char* kNoGoodsText = "您附近没有活动商品哦~";

// Used by both the strip's selected title and the grid's current category, so the two match.
ui::Color selectedRed() {
    return ui::Color::colorWithRed(0.893, 0.089, 0.191);
}

}  // namespace

QKO2OShopCollectionMasterVC::QKO2OShopCollectionMasterVC() = default;

// Unhooks this screen from every button it targeted, including the strip's arrow and each grid
// button, so none of them calls into it afterwards.
QKO2OShopCollectionMasterVC::~QKO2OShopCollectionMasterVC() {
    if (rightBtn1) {
        rightBtn1->removeTarget(this);
    }
    if (backgroundBtn) {
        backgroundBtn->removeTarget(this);
    }
    if (pageView && pageView->rightButton) {
        pageView->rightButton->removeTarget(this);
    }
    for (const auto& button : gridButtons_) {
        button->removeTarget(this);
    }
}

// Fewer than four categories, even zero, still get one row; from four on it rounds up by threes: 4
// → 2, 7 → 3.
long QKO2OShopCollectionMasterVC::gridRows(std::size_t count) {
    if (count < 4) {
        return 1;
    }
    return static_cast<long>((count + 2) / 3);
}

// Three columns with 20 gaps: on a 375-wide screen w = 295 / 3 ≈ 98.3, and index 4 (column 1, row
// 1) lands at x = 20 + 118.3 + 1 ≈ 139.3 and y = 35 + 20 = 55. Each column also shifts by one
// point more.
Rect QKO2OShopCollectionMasterVC::gridButtonFrame(std::size_t index, double width) {
    const double w = (width - 80) / 3;
    const auto column = static_cast<double>(index % 3);
    const auto row = static_cast<double>(index / 3);
    return Rect{20 + column * (w + 20) + column, kGridButtonHeight * row + 10 * (row + 1), w,
                kGridButtonHeight};
}

void QKO2OShopCollectionMasterVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    rightBtn1 = ui::Button::create(ui::Button::ButtonType::System, Rect{0, 0, 23, 21});
    rightBtn1->setTitle("", Control::Normal);
    rightBtn1->titleLabel().font = ui::Font::systemFontOfSize(16);
    rightBtn1->setTitleColor(ui::Color::darkGrayColor(), Control::Normal);
    rightBtn1->setImage(ui::Image::imageNamed("限购购物车"), Control::Normal);
    rightBtn1->accessibilityLabel = "购物车";
    rightBtn1->addTarget(this, "rightBtnClick:", Control::TouchUpInside,
                         [this](Control&) { rightBtnClick(); });
    rightBtn1Badge = std::make_unique<ButtonBadge>(rightBtn1);
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(0), ui::BarButtonItem::initWithCustomView(rightBtn1)});

    // Without a cached location nothing is requested, so no tabs or grid are ever built.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    if (locationModel) {
        loadData();
    }
}

void QKO2OShopCollectionMasterVC::loadData() {
    if (!locationModel) {
        return;
    }
    hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The reply closure holds a strong reference, keeping the screen alive until the reply
    // arrives.
    auto self = std::static_pointer_cast<QKO2OShopCollectionMasterVC>(shared_from_this());
    requestManager->requestSellerCollectionByLatitude(
        static_cast<float>(locationModel->latitude), static_cast<float>(locationModel->longitude),
        productCategoryCollectNo, std::string(),
        [self](const std::optional<fd::Error>& error, const nlohmann::json& reply) {
            VomoLoadingView::sharedInstance().hideLoadingHud(self->hud_);
            // The error view is updated for every reply, failed or not; categories are read only
            // when no error came.
            self->collectionReplyHandle(reply, error);
            if (!error) {
                self->applyReply(reply);
            }
        });
}

void QKO2OShopCollectionMasterVC::applyReply(const nlohmann::json& reply) {
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    for (const auto& entry : fd::arrayForKey(obj, "categoryList")) {
        auto category = fd::objectWithKeyValues<ClassifyNaviModel>(entry);
        // Categories without a name are skipped; if none are left, the title stays and nothing is
        // built.
        if (category.categoryName) {
            cateModels.push_back(std::move(category));
        }
    }
    if (cateModels.empty()) {
        return;
    }
    if (auto title = fd::stringForKey(obj, "productCategoryCollectTitle")) {
        setTitle(*title);
    }
    // Both builders return at once when already built, so only the first reply with a named
    // category makes tabs and a grid.
    buildPageView();
    buildDropDown();
}

void QKO2OShopCollectionMasterVC::buildPageView() {
    if (pageView) {
        return;
    }
    std::vector<std::string> titles;
    std::vector<std::string> parameters;
    for (const auto& category : cateModels) {
        // A missing name or number becomes an empty string, keeping titles and parameters the same
        // length.
        titles.push_back(category.categoryName.value_or(""));
        parameters.push_back(category.categoryNo.value_or(""));
    }
    // Every tab is the same page class, told apart only by its category number.
    std::vector<std::string> classes(titles.size(), kPageClassName);
    const Rect bounds = view()->bounds();
    pageView = HYPageView::initWithFrame(Rect{0, kPageTop, bounds.size.width, bounds.size.height},
                                         std::move(titles), std::move(classes), std::move(parameters));
    pageView->isTranslucent = false;
    pageView->isButtonIcon = true;
    auto arrow = ui::Button::create(ui::Button::ButtonType::System, Rect{0, 0, 50, 40});
    arrow->setImage(ui::Image::imageNamed("b2carrow_down"), Control::Normal);
    arrow->tintColor = ui::Color::colorWithWhite(0.612);
    arrow->accessibilityLabel = kArrowName;
    arrow->addTarget(this, "showOrHihe:", Control::TouchUpInside, [this](Control&) { showOrHihe(); });
    pageView->rightButton = arrow;
    pageView->setSelectedColor(selectedRed());
    pageView->setUnselectedColor(ui::Color::blackColor());
    view()->addSubview(pageView);

    // The overlay starts hidden; its hidden state is what showOrHihe reads as the grid being
    // closed.
    backgroundBtn = ui::Button::create(ui::Button::ButtonType::Custom,
                                       Rect{0, kGridTop, bounds.size.width, bounds.size.height});
    backgroundBtn->setBackgroundColor(ui::Color::colorWithWhite(0.4, 0.5));
    backgroundBtn->setHidden(true);
    backgroundBtn->addTarget(this, "hideGrayBG:", Control::TouchUpInside, [this](Control&) { hideGrayBG(); });
    view()->addSubview(backgroundBtn);
}

void QKO2OShopCollectionMasterVC::buildDropDown() {
    if (dropDownView) {
        return;
    }
    const double width = screenWidth();
    dropDownView = ui::View::create(Rect{});
    dropDownView->setHidden(true);

    // At y −44 the label sits above the grid, at 108 − 44 = 64 in the view, over the strip's own
    // row.
    auto label = ui::Label::create(Rect{0, -44, width - 44, 43.5});
    label->setText("  切换分类");
    label->setBackgroundColor(ui::Color::whiteColor());
    label->font = ui::Font::systemFontOfSize(15);
    label->textColor = ui::Color::lightGrayColor();
    // Lets setGridOpen find the label again.
    label->tag = kGridLabelTag;
    label->setHidden(true);
    dropDownView->addSubview(label);

    for (std::size_t i = 0; i < cateModels.size(); ++i) {
        auto button = ui::Button::create(ui::Button::ButtonType::Custom, gridButtonFrame(i, width));
        // The tag is the category's index, read by selectBtnClick to move the strip and by
        // recolourGrid to match the selected tab.
        button->tag = static_cast<long>(i);
        button->setTitle(cateModels[i].categoryName.value_or(""), Control::Normal);
        button->titleLabel().font = ui::Font::systemFontOfSize(14);
        button->titleLabel().numberOfLines = 0;
        button->setTitleColor(ui::Color::blackColor(), Control::Normal);
        button->addTarget(this, "selectBtnClick:", Control::TouchUpInside, [this](Control& sender) {
            if (auto* pressed = dynamic_cast<ui::Button*>(&sender)) {
                selectBtnClick(*pressed);
            }
        });
        dropDownView->addSubview(button);
        gridButtons_.push_back(std::move(button));
    }
    const auto rows = static_cast<double>(gridRows(cateModels.size()));
    // Each row takes 45 and the last gap adds 10: two rows give 100, the lower buttons ending at
    // 90.
    dropDownView->setFrame(Rect{0, kGridTop, width, 45 * rows + 10});
    dropDownView->setBackgroundColor(ui::Color::colorWithWhite(247.0 / 255.0));
    view()->addSubview(dropDownView);
}

void QKO2OShopCollectionMasterVC::setGridOpen(bool open) {
    // Does nothing until the grid and overlay are built.
    if (!backgroundBtn || !dropDownView) {
        return;
    }
    backgroundBtn->setHidden(!open);
    dropDownView->setHidden(!open);
    if (auto* label = dropDownView->viewWithTag(kGridLabelTag)) {
        label->setHidden(!open);
    }
    // Closing by the overlay or a choice turns the arrow back as well, so it always shows the grid's state.
    if (pageView && pageView->rightButton) {
        // A half turn points the arrow up while the grid is open.
        pageView->rightButton->setTransform(open ? ui::AffineTransform::makeRotation(std::numbers::pi)
                                                 : ui::AffineTransform::identity());
    }
    // Each open or close marks the strip's current tab in the grid.
    recolourGrid();
}

void QKO2OShopCollectionMasterVC::recolourGrid() {
    // Before the strip exists, the first category counts as selected.
    const long selected = pageView ? pageView->selectIndex : 0;
    for (const auto& button : gridButtons_) {
        if (button->tag == selected) {
            button->setTitleColor(selectedRed(), Control::Normal);
            button->setImage(ui::Image::imageNamed("新定位图"), Control::Normal);
        } else {
            button->setTitleColor(ui::Color::blackColor(), Control::Normal);
            button->setImage(nullptr, Control::Normal);
        }
    }
}

void QKO2OShopCollectionMasterVC::showOrHihe() {
    if (!backgroundBtn) {
        return;
    }
    // A hidden overlay means the grid is closed, so this opens it, and the reverse.
    setGridOpen(backgroundBtn->isHidden());
}

void QKO2OShopCollectionMasterVC::hideGrayBG() {
    setGridOpen(false);
}

void QKO2OShopCollectionMasterVC::selectBtnClick(ui::Button& sender) {
    if (pageView) {
        // The button's tag is the tab index to move to.
        pageView->moveItem(sender.tag);
    }
    setGridOpen(false);
}

void QKO2OShopCollectionMasterVC::rightBtnClick() {
    CartTabJump::openCart(*this);
}

void QKO2OShopCollectionMasterVC::collectionReplyHandle(const nlohmann::json& reply,
                                                        const std::optional<fd::Error>& error) {
    // Hidden first, so a good reply clears an earlier error.
    errorTipView->setHidden(true);
    const auto& code = fd::valueForKey(reply, "code");
    if (reply.is_object() && fd::integerValue(code) == -1) {
        // A code of −1 also removes the cart button from the bar; the message comes from msg, or a
        // default text.
        navigationItem().setRightBarButtonItems({});
        const auto message = fd::stringForKey(reply, "msg");
        showError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
        return;
    }
    if (!reply.is_object()) {
        // A non-object reply, including none at all, shows the error's own text, or nothing when
        // no error is given.
        showError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
        return;
    }
    // An empty shop list shows the picture and text with no retry button.
    if (fd::arrayForKey(fd::dictionaryForKey(reply, "obj"), "shopProductList").empty()) {
        // The picture is made once and only moved on later replies.
        if (!catImage_) {
            catImage_ = ui::ImageView::create(Rect{});
            catImage_->setImage(ui::Image::imageNamed("cat"));
            errorTipView->addSubview(catImage_);
        }
        // Centred and 130 above the label: on a 375-wide screen x = 187.5 − 60 = 127.5.
        catImage_->setFrame(Rect{screenWidth() / 2 - kCollectCatSide / 2, errorLbl->frame().origin.y - 130,
                                 kCollectCatSide, kCollectCatSide});
        errorTipView->setHidden(false);
        errorLbl->setHidden(false);
        errorLbl->setText(kNoGoodsText);
        errorBtn->setHidden(true);
    }
}

void QKO2OShopCollectionMasterVC::errorBtnClick(ui::Responder*) {
    // Only these two statuses reload; any other status ignores the button.
    if (errorStatus == kErrorLoadFailed || errorStatus == kErrorNothingHere) {
        loadData();
    }
}

}  // namespace vomo
