// The cart's editing: checks, quantities, deletions, clearing a shop, the edit mode and the keyboard.
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "app/Cart/CartListItemCell.h"
#include "app/Cart/ShoppingCart.h"
#include "app/Common/VomoCustomStepper.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using RowAnimation = ui::TableView::RowAnimation;

namespace {

// Sell type sent with every quantity change made from this screen.
constexpr const char* kSellType = "1";
// Value kept in recordEditBtnStatusdic while a shop's rows are in edit mode; kNoEditing is the
// other value.
constexpr const char* kEditing = "editing";
constexpr const char* kNoEditing = "noEditing";
// Alert text for a reply that came back without code 0.
constexpr const char* kChangeFailed = "操作失败，请重试";

/// Whether a change's reply says it was made: "code" 0, as text or as number. A reply without a code
/// made nothing.
bool changeMade(const nlohmann::json& reply) {
    return foundation::textEquals(foundation::valueForKey(reply, "code"), "0");
}

// A missing buyState counts as unchecked, and any nonzero value counts as checked;
// otherCheckedGoods, by contrast, takes only a buyState of exactly 1.
bool isChecked(const GoodsModel& goods) {
    return goods.buyState.value_or(0) != 0;
}

/// A goods as the back end's goods lists take it: its number followed by ",".
std::string listed(const GoodsModel& goods) {
    // A goods without a number yields just ",". Lists are built by concatenation, so goods "A" and
    // "B" give "A,B,", with a trailing comma.
    return goods.prodNo.value_or("") + ",";
}

/// Whether row `row` of a shop's row list is a goods (not the header or the footer).
bool isGoodsRow(const ShoppingCart::RowList& rows, long row) {
    // A shop's row list puts the header record at index 0 and the footer at the back. For a list
    // of size 4, only rows 1 and 2 pass. Negative rows fail the first test before the cast.
    return row >= 1 && static_cast<std::size_t>(row) + 1 < rows.size();
}

/// The checked goods of the shop other than `goods`, in row order, as a goods list.
std::string otherCheckedGoods(const ShoppingCart::RowList& rows, const GoodsModel& goods) {
    // Header and footer are skipped. Goods are told apart by address, so `goods` is left out even
    // if another record has the same number. Returns "" when no other goods is checked.
    std::string list;
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        if (rows[i].get() != &goods && rows[i]->buyState == 1.0) {
            list += listed(*rows[i]);
        }
    }
    return list;
}

/// A typed quantity: digits only, at least 1.
std::optional<long> typedQuantity(const std::string& text) {
    // Signs, spaces and any other non-digit are turned away here, before parsing.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long value = 0;
    // A number too large for long makes from_chars report an error, so it is rejected too.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The value < 1 test turns away "0" and "000".
    if (problem != std::errc{} || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Computes both flags over the goods rows only and writes them to the header and footer records
// alike. With no goods rows, both flags stay true. Requires a non-empty list, because it uses
// front() and back().
void ShoppingCart::setShopCheckFlags(RowList& rows) {
    bool allSelected = true;
    bool allUnSelected = true;
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        if (isChecked(*rows[i])) {
            allUnSelected = false;
        } else {
            allSelected = false;
        }
    }
    for (const auto& record : {rows.front(), rows.back()}) {
        record->allSelected = allSelected;
        record->allUnSelected = allUnSelected;
    }
}

// Climbs the superview chain and stops at the nearest enclosing table cell. A null view, or one
// outside any cell, gives nullopt.
std::optional<IndexPath> ShoppingCart::rowHolding(const ui::View* view) const {
    for (const ui::View* v = view; v != nullptr; v = v->superview()) {
        if (const auto* cell = dynamic_cast<const ui::TableViewCell*>(v)) {
            return mTableView->indexPathForCell(cell);
        }
    }
    return std::nullopt;
}

// Shops take sections from 1 up: outletsInfoModelArray[i] is section i + 1, so the shop at index 2
// is section 3. 0 means not found. If two entries share an id, the first one wins.
long ShoppingCart::sectionOfShop(const std::string& outletId) const {
    for (std::size_t i = 0; i < outletsInfoModelArray.size(); ++i) {
        if (outletsInfoModelArray[i]->outletId.value_or("") == outletId) {
            return static_cast<long>(i) + 1;
        }
    }
    return 0;
}

// Inverse of sectionOfShop. A section outside 1…count gives "".
std::string ShoppingCart::shopIdOfSection(long section) const {
    if (section < 1 || static_cast<std::size_t>(section) > outletsInfoModelArray.size()) {
        return {};
    }
    return outletsInfoModelArray[static_cast<std::size_t>(section - 1)]->outletId.value_or("");
}

// Replaces the shop's entire row list with one built from obj.cartItems in the reply, then sets
// the footer's total from obj.priceTotalApp. It relies on the built list ending in a footer.
void ShoppingCart::rebuildSection(const std::string& outletId, const nlohmann::json& reply) {
    const auto& obj = foundation::valueForKey(reply, "obj");
    auto rows = sectionHeaderAndFooterHandle(foundation::valueForKey(obj, "cartItems"));
    rows.back()->priceTotalApp = foundation::stringForKey(obj, "priceTotalApp");
    dic[outletId] = std::move(rows);
}

void ShoppingCart::removeShopSection(const std::string& outletId) {
    // The section is found before anything is erased, because the erase offsets below depend on
    // it.
    const long section = sectionOfShop(outletId);
    if (section == 0) {
        return;
    }
    // The model arrays shrink before deleteSections, so the table's section count agrees with them
    // when it asks.
    dic.erase(outletId);
    sectionTitleArray.erase(sectionTitleArray.begin() + (section - 1));
    outletsInfoModelArray.erase(outletsInfoModelArray.begin() + (section - 1));
    mTableView->deleteSections({section}, RowAnimation::Fade);
    if (sectionTitleArray.empty()) {
        showEmptyCart();
    }
}

// The address parts are hidden only when no location is cached.
void ShoppingCart::showEmptyCart() {
    showErrorView(kErrorEmptyCart, "购物车中没有商品", "去逛逛");
    setAddressPartsHidden(locationModelFromCache == nullptr);
}

// Codes "onlogin" and "1" go to errorTipsHandle and count as handled. Any other code returns false
// and shows nothing.
bool ShoppingCart::handledLoginNeeded(const nlohmann::json& reply) {
    const auto& code = foundation::valueForKey(reply, "code");
    if (!foundation::textEquals(code, "onlogin") && !foundation::textEquals(code, "1")) {
        return false;
    }
    errorTipsHandle(reply, std::nullopt);
    return true;
}

// Returns true only on success. A transport error or a reply without code 0 shows an alert, and a
// login code is left to handledLoginNeeded.
bool ShoppingCart::deletionMade(const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
    if (error) {
        showAlert(error->localizedDescription(), "确定");
        return false;
    }
    if (handledLoginNeeded(reply)) {
        return false;
    }
    if (!changeMade(reply)) {
        showAlert(kChangeFailed, "确定");
        return false;
    }
    return true;
}

// Gives the row list only when there is an index path, its section has a row list, and the row is
// a goods row. Otherwise it gives null.
const ShoppingCart::RowList* ShoppingCart::goodsRowListAt(
    const std::optional<ui::IndexPath>& indexPath) const {
    const auto* rows = indexPath ? rowListForSection(indexPath->section) : nullptr;
    return rows != nullptr && isGoodsRow(*rows, indexPath->row) ? rows : nullptr;
}

// Checks.

void ShoppingCart::cartListItemCellCheckBtnClick(Button& sender) {
    // Sends the complete list of goods that should be checked once the tap takes effect, not a
    // toggle.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    const auto* stored = goodsRowListAt(indexPath);
    if (stored == nullptr) {
        return;
    }
    const RowList rows = *stored;
    const auto& goods = *rows[static_cast<std::size_t>(indexPath->row)];
    // The list names the goods that are to be checked after the tap.
    std::string list;
    // A size of 3 means the shop holds one goods. Its number is sent bare, with no comma, or "" to
    // uncheck. Otherwise, with A tapped while unchecked and B checked, the list is "A,B,"; with A
    // tapped while checked, it is "B,".
    if (rows.size() == 3) {
        list = isChecked(goods) ? "" : goods.prodNo.value_or("");
    } else {
        list = (isChecked(goods) ? "" : listed(goods)) + otherCheckedGoods(rows, goods);
    }
    const auto shopId = shopIdOfSection(indexPath->section);
    // The goods' own outlet is sent, falling back to the shop id. afterOneGoods lets the reply
    // handle edit mode.
    selectCartGoods(list, goods.outletId.value_or(shopId), shopId, true);
}

void ShoppingCart::cartItemHeaderCellCheckBtnClick(Button& sender) {
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    const auto* stored = indexPath ? rowListForSection(indexPath->section) : nullptr;
    if (stored == nullptr) {
        return;
    }
    const RowList rows = *stored;
    // A fully checked shop is unchecked; any other is checked whole, goods that cannot be bought included.
    std::string list;
    // An empty list unchecks the whole shop.
    if (!rows.front()->allSelected) {
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            list += listed(*rows[i]);
        }
    }
    const auto shopId = shopIdOfSection(indexPath->section);
    // The outlet comes from the first goods when there is one (size > 2), otherwise from the shop
    // id.
    const std::string outlet = rows.size() > 2 ? rows[1]->outletId.value_or(shopId) : shopId;
    selectCartGoods(list, outlet, shopId, false);
}

void ShoppingCart::selectCartGoods(const std::string& prodsNo, const std::string& outletNo,
                                   const std::string& shopId, bool afterOneGoods) {
    // The loading indicator is removed by endLoading in the reply handler.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The shared self held by the callback keeps the cart alive until the reply arrives.
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestSelectCartGoodsByProdsNo(
        prodsNo, outletNo,
        [self, shopId, afterOneGoods](const nlohmann::json& reply,
                                      const std::optional<foundation::Error>& error) {
            self->endLoading();
            if (error) {
                self->showAlert(error->localizedDescription(), "确定");
                return;
            }
            // Login codes are handled in handledLoginNeeded; any other failure code is silently
            // dropped.
            if (self->handledLoginNeeded(reply) || !changeMade(reply)) {
                return;
            }
            // The reply may come after a load that no longer shows the shop.
            const long section = self->sectionOfShop(shopId);
            if (section == 0) {
                return;
            }
            self->rebuildSection(shopId, reply);
            if (afterOneGoods) {
                // The key is the section number followed by "0", so section 2 gives "20", the same
                // key cartItemHeaderCellEditBtnClick writes. The section is the one found at reply
                // time.
                auto record = self->recordEditBtnStatusdic.find(std::to_string(section) + "0");
                // A single-goods check in a shop that is in edit mode reloads with the Middle
                // animation and records the shop as no longer editing.
                if (record != self->recordEditBtnStatusdic.end() && record->second == kEditing) {
                    self->mTableView->reloadSections({section}, RowAnimation::Middle);
                    record->second = kNoEditing;
                    return;
                }
            }
            self->mTableView->reloadSections({section}, RowAnimation::None);
        });
}

// Quantities.

void ShoppingCart::VomoCustomStepperBtnClick(Button& button) {
    const auto indexPath = rowHolding(&button);
    if (!indexPath) {
        return;
    }
    // Only the stepper's reduce and add tags act; any other tag returns.
    const bool minus = button.tag == VomoCustomStepper::kReduceTag;
    if (!minus && button.tag != VomoCustomStepper::kAddTag) {
        return;
    }
    auto cell = std::dynamic_pointer_cast<CartListItemCell>(mTableView->cellForRowAtIndexPath(*indexPath));
    // Minus on a shown "1" does nothing. When the cell is off screen this check is skipped, and
    // the max below still holds the quantity at 1.
    if (minus && cell && cell->stepper->tTextF->text() == "1") {
        return;
    }
    // With no shop sections there is nothing to change.
    const auto* stored = sectionTitleArray.empty() ? nullptr : goodsRowListAt(indexPath);
    if (stored == nullptr) {
        return;
    }
    const RowList rows = *stored;
    const auto& goods = *rows[static_cast<std::size_t>(indexPath->row)];
    const std::string state = goods.showBuyState.value_or("");
    // Goods whose showBuyState is "1", "3" or "6" cannot change quantity at all.
    if (state == "1" || state == "3" || state == "6") {
        return;
    }
    if (state == "5") {
        // Over its purchase limit: it may only come down, and the whole cart is read again afterwards.
        if (!minus) {
            return;
        }
        // Read in the reply handler, which then loads the whole cart again.
        isOverrunBool = true;
    }
    const auto quantity = static_cast<long>(goods.quantity.value_or(0));
    // With quantity 3, minus gives 2 and plus gives 4. A missing quantity counts as 0, so minus
    // gives 1 and plus gives 1.
    const long number = minus ? std::max(1L, quantity - 1) : quantity + 1;
    const auto shopId = shopIdOfSection(indexPath->section);
    reviseCartGoodsNumByCheckProdsNo(otherCheckedGoods(rows, goods), goods.prodNo.value_or(""), number,
                                     goods.outletId.value_or(shopId), kSellType, *indexPath);
}

void ShoppingCart::VomoCustomStepperTFDoneClick(ui::TextField& field) {
    // The quantity is confirmed: typing is over, whatever becomes of the number.
    field.resignFirstResponder();
    // Typed quantities skip the showBuyState checks that the stepper buttons make.
    const auto indexPath = rowHolding(&field);
    const auto* stored = sectionTitleArray.empty() ? nullptr : goodsRowListAt(indexPath);
    if (stored == nullptr) {
        return;
    }
    const RowList rows = *stored;
    const auto& goods = *rows[static_cast<std::size_t>(indexPath->row)];
    const auto number = typedQuantity(field.text());
    if (!number) {
        // Invalid text such as "", "0" or "2a" puts back the stored quantity, or empties the field
        // when there is none.
        field.setText(goods.quantity ? foundation::numberDescription(*goods.quantity) : std::string{});
        return;
    }
    const auto shopId = shopIdOfSection(indexPath->section);
    reviseCartGoodsNumByCheckProdsNo(otherCheckedGoods(rows, goods), goods.prodNo.value_or(""), *number,
                                     goods.outletId.value_or(shopId), kSellType, *indexPath);
}

void ShoppingCart::reviseCartGoodsNumByCheckProdsNo(const std::string& checkProdsNo,
                                                    const std::string& prodNo, long number,
                                                    const std::string& outletNo, const std::string& sellType,
                                                    IndexPath indexPath) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The shop is captured by id, so the reply still finds it if a reload in between moves its
    // section.
    const auto shopId = shopIdOfSection(indexPath.section);
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestReviseCartGoodsNumByCheckProdsNo(
        checkProdsNo, prodNo, number, outletNo, sellType,
        [self, shopId](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->endLoading();
            const auto& code = foundation::valueForKey(reply, "code");
            // Success is decided before any alert: there must be no error and the code must be 0.
            const bool made = !error && changeMade(reply);
            if (error) {
                self->showAlert(error->localizedDescription(), "确定");
            } else if (foundation::textEquals(code, "-6") || foundation::textEquals(code, "-7")) {
                self->alertTipWithResultDic(reply);
            } else {
                // The result is not needed here, because made already decides what follows.
                self->handledLoginNeeded(reply);
            }
            const long section = self->sectionOfShop(shopId);
            if (made) {
                if (section != 0) {
                    self->rebuildSection(shopId, reply);
                }
                // The whole table reloads, not only this section.
                self->mTableView->reloadData();
                if (self->isOverrunBool) {
                    // Still set, so this load shows no indicator.
                    self->loadCartDataByLocation(self->locationModelFromCache);
                }
            } else if (section != 0) {
                // The goods keep their quantity; a typed number that was not taken goes back to it.
                self->mTableView->reloadSections({section}, RowAnimation::None);
            }
            // Cleared after every reply, success or failure, so a later change does not reload the
            // whole cart.
            self->isOverrunBool = false;
        });
}

void ShoppingCart::alertTipWithResultDic(const nlohmann::json& reply) {
    showAlert(foundation::textForKey(reply, "msg"), "确定");
}

// Deleting.

void ShoppingCart::cartListItemCellDeleteBtnClick(Button& sender) {
    // Sends the goods' number along with the shop's other checked goods.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    const auto* stored = goodsRowListAt(indexPath);
    if (stored == nullptr) {
        return;
    }
    const RowList rows = *stored;
    const auto& goods = *rows[static_cast<std::size_t>(indexPath->row)];
    const auto shopId = shopIdOfSection(indexPath->section);
    const auto prodNo = goods.prodNo.value_or("");
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestDeleteCartOneGoodsByProdsNo(
        otherCheckedGoods(rows, goods), prodNo, goods.outletId.value_or(shopId),
        [self, shopId, prodNo](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->endLoading();
            if (!self->deletionMade(reply, error)) {
                return;
            }
            const long section = self->sectionOfShop(shopId);
            auto stored = self->dic.find(shopId);
            // If a reload in between dropped the shop, the reply changes nothing locally.
            if (section == 0 || stored == self->dic.end()) {
                return;
            }
            auto& rows = stored->second;
            // Only goods rows are searched, by number. If the number is not found, nothing is
            // erased, but the total is still updated.
            const auto gone = std::find_if(rows.begin() + 1, rows.end() - 1,
                                           [&](const auto& record) { return record->prodNo == prodNo; });
            if (gone != rows.end() - 1) {
                rows.erase(gone);
            }
            rows.back()->priceTotalApp =
                foundation::stringForKey(foundation::valueForKey(reply, "obj"), "priceTotalApp");
            // Two rows left means only the header and footer remain, so the whole shop section
            // goes.
            if (rows.size() <= 2) {
                self->removeShopSection(shopId);
                return;
            }
            // What is left decides the shop's check mark and whether it can be settled.
            setShopCheckFlags(rows);
            self->mTableView->reloadSections({section}, RowAnimation::None);
        });
}

void ShoppingCart::cartItemFooterCellDeleteBtnClick(Button& sender) {
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    if (!indexPath || rowListForSection(indexPath->section) == nullptr) {
        return;
    }
    // Both are kept for after the alert. The id is what later finds the shop.
    deleteMultipleIndexPath = indexPath;
    const auto& shop = *outletsInfoModelArray[static_cast<std::size_t>(indexPath->section - 1)];
    deleteMultipleShopId_ = shop.outletId.value_or("");
    // Without a shop name, the alert names the shop by its id.
    const std::string name = shop.outletName ? *shop.outletName : shop.outletId.value_or("");
    auto alert =
        ui::AlertView::create("温馨提示", "清空所有 \"" + name + "\" 的商品?",
                              std::static_pointer_cast<ShoppingCart>(shared_from_this()), "取消", {"清空"});
    // The tag lets clickedButtonAtIndex tell this alert apart from others that share the same
    // delegate.
    alert->setTag(kClearShopAlertTag);
    alert->show();
}

void ShoppingCart::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Only button index 1 on the clear-shop alert deletes; any other button or alert does nothing.
    if (alertView.tag() == kClearShopAlertTag && buttonIndex == 1) {
        deleteCartMultipleGoodsWithProdsNo();
    }
}

void ShoppingCart::deleteCartMultipleGoodsWithProdsNo() {
    // The shop asked about, wherever a load in between has put it.
    const auto shopId = deleteMultipleShopId_;
    // The stored index path only gates the deletion. The section is found again from the stored
    // id, and the list is built from the rows as they are now.
    const long section = deleteMultipleIndexPath ? sectionOfShop(shopId) : 0;
    const auto* rows = rowListForSection(section);
    if (rows == nullptr) {
        return;
    }
    std::string list;
    for (std::size_t i = 1; i + 1 < rows->size(); ++i) {
        list += listed(*(*rows)[i]);
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto self = std::static_pointer_cast<ShoppingCart>(shared_from_this());
    requestManager->requestDeleteCartMultipleGoodsByProdsNo(
        list, [self, shopId](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->endLoading();
            if (!self->deletionMade(reply, error)) {
                return;
            }
            // On success the shop section goes as a whole, and the empty cart view shows if no
            // shops remain.
            self->removeShopSection(shopId);
        });
}

// Edit mode.

void ShoppingCart::cartItemHeaderCellEditBtnClick(Button& sender) {
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    const auto* rows = indexPath ? rowListForSection(indexPath->section) : nullptr;
    if (rows == nullptr) {
        return;
    }
    bool editing = false;
    const std::string title = sender.currentTitle();
    // A title that is neither "编辑" nor "完成" leaves editing false, but the record below still
    // flips.
    if (title == "编辑") {
        sender.setTitle("完成", Control::Normal);
        sender.setTitleColor(Color::redColor(), Control::Normal);
        editing = true;
    } else if (title == "完成") {
        sender.setTitle("编辑", Control::Normal);
        sender.setTitleColor(Color::darkGrayColor(), Control::Normal);
    }
    auto& record = recordEditBtnStatusdic[std::to_string(indexPath->section) + "0"];
    // A missing key starts as an empty string, so the first tap records kEditing.
    record = record == kEditing ? kNoEditing : kEditing;
    std::vector<IndexPath> redrawn;
    // isEdit is set on every record, the header and footer included. Row 0 is left out of the
    // reload because it holds the tapped button, which has already been retitled.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        (*rows)[i]->isEdit = editing;
        if (i > 0) {
            redrawn.push_back(IndexPath{indexPath->section, static_cast<long>(i)});
        }
    }
    mTableView->reloadRowsAtIndexPaths(redrawn, RowAnimation::None);
}

// The keyboard.

void ShoppingCart::VomoCustomStepperMoveView(bool, ui::TextField& field) {
    // The table is reset to full size before a field starts editing. The field is held weakly, so
    // the keyboard handlers do nothing once it is gone.
    mTableView->setFrame(view()->bounds());
    currentTextView = std::static_pointer_cast<ui::TextField>(field.sharedView());
}

void ShoppingCart::keyboardWillShow(const foundation::Notification& notification) {
    if (currentTextView.expired()) {
        return;
    }
    const auto& end = foundation::valueForKey(notification.userInfo(), ui::Keyboard::FrameEndUserInfoKey);
    // Element 3 of the keyboard's end frame value is taken as the height and subtracted from the
    // table's current height.
    const double height = foundation::doubleValue(foundation::valueAtIndex(end, 3));
    auto frame = mTableView->frame();
    frame.size.height -= height;
    mTableView->setFrame(frame);
}

void ShoppingCart::keyboardWillHide(const foundation::Notification&) {
    if (currentTextView.expired()) {
        return;
    }
    // The table gets its full height back whenever a stepper field has been seen and is still
    // alive.
    mTableView->setFrame(view()->bounds());
}

}  // namespace vomo
