/*
 * Drives the cart screen, ShoppingCart, as a shopper would against a scripted back end. It covers
 * checking goods and shops, changing quantities with the stepper or by typing, deleting goods,
 * clearing a shop, edit mode, room for the keyboard, control names and the layout of a goods row.
 * CartFixture supplies the tab bar and the server, whose unscripted paths answer code "-1". SetUp
 * here scripts the cart load with editCart, and openCart selects the cart tab and waits for that
 * load. Shops fill the sections after a leading one, each with a header in row 0, one row per
 * goods and a footer last. Change requests carry their payload as JSON in a form field named
 * "data", which dataOf reads back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Cart/CartItemFooterCell.h"
#include "app/Cart/CartItemHeaderCell.h"
#include "app/Cart/CartListItemCell.h"
#include "app/Cart/ShoppingCart.h"
#include "app/Common/VomoCustomStepper.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/Common/CartFixture.h"
#include "tests/support/RowInView.h"

namespace {

using json = nlohmann::json;
using platform::ui::AlertView;
using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::CartItemFooterCell;
using vomo::CartItemHeaderCell;
using vomo::CartListItemCell;
using vomo::ShoppingCart;

// The select path receives checks, revise receives quantity changes, delete-one receives single
// deletions and clear receives the clearing of a whole shop.
constexpr const char* kSelectPath = "/dezi/cart2/checkcartprod.ihtml";
constexpr const char* kRevisePath = "/dezi/cart2/updatecartprodByNew.ihtml";
constexpr const char* kDeleteOnePath = "/dezi/cart2/delcartpro.ihtml";
constexpr const char* kClearPath = "/dezi/cart/delpro.ihtml";

// checked goes out as buyState and state as showBuyState, with "0" for a goods that can be bought;
// every goods costs 5.
json goods(const std::string& number, const std::string& name, int quantity, int checked,
           const std::string& state = "0", const std::string& outlet = "") {
    return {{"prodNo", number},    {"outletId", outlet},    {"prodName", name}, {"quantity", quantity},
            {"buyState", checked}, {"showBuyState", state}, {"currentPrice", 5}};
}

// Stamps the shop's id on each goods, overwriting the outlet given to goods(), so items need not
// repeat it.
json shop(const std::string& id, const std::string& name, const std::string& total, json items) {
    for (auto& item : items) {
        item["outletId"] = id;
    }
    return {{"outletInfo", {{"outletId", id}, {"outletName", name}}},
            {"priceTotalApp", total},
            {"cartItems", std::move(items)}};
}

// Four shops: three goods (two checked), one unchecked goods alone, one checked goods alone, and goods in
// every state that cannot be bought beside one checked goods.
json editCart() {
    // As table rows, S1 is section 1 with P1 (3, checked), P2 (1) and P3 (2, checked) in rows 1–3,
    // its footer in row 4 and a total of 25.00. S2 and S3 are sections 2 and 3 with one goods
    // each. S4 is section 4 with P6 to P10 in rows 1–5 and its footer in row 6. By the cases
    // below, state "5" is over its purchase limit, "6" is sold out, and "1" and "3" are no longer
    // sold.
    return {{"code", "0"},
            {"obj",
             {shop("S1", "青禾超市", "25.00",
                   {goods("P1", "椰子", 3, 1), goods("P2", "芒果", 1, 0), goods("P3", "香蕉", 2, 1)}),
              shop("S2", "万绿园店", "0.00", json::array({goods("P4", "牛奶", 1, 0)})),
              shop("S3", "椰城店", "10.00", json::array({goods("P5", "面包", 2, 1)})),
              shop("S4", "限购店", "5.00",
                   {goods("P6", "矿泉水", 6, 0, "5"), goods("P7", "海苔", 2, 0, "6"),
                    goods("P8", "蚊香", 1, 0, "1"), goods("P9", "纸巾", 1, 0, "3"),
                    goods("P10", "雨伞", 1, 1)})}}};
}

// Wraps the body the way the back end answers, as the call "0(...)".
Reply jsonpReply(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

/// A change's reply that redraws a shop: its goods and total.
Reply shopReply(const json& code, json items, const std::string& total) {
    // code is passed as given, so a case can send it as text, as a number or as null.
    return jsonpReply({{"code", code}, {"obj", {{"cartItems", std::move(items)}, {"priceTotalApp", total}}}});
}

class ShoppingCartEditingTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        // Reset before the cart opens, so no keyboard height from an earlier case feeds the
        // table's layout.
        platform::ui::Keyboard::shared().reset();
        server.reply(kCartPath, jsonpReply(editCart()));
    }
    void TearDown() override {
        // A stepper field still being edited would otherwise keep the keyboard up into the next
        // case.
        if (auto* editing = platform::ui::Responder::currentFirstResponder()) {
            editing->resignFirstResponder();
        }
        platform::ui::Keyboard::shared().reset();
        CartFixture::TearDown();
    }

    // Builds new tabs in the current window. Selecting the cart tab starts the cart load, which
    // settle waits out before the screen at the root of the cart tab's stack is returned.
    std::shared_ptr<ShoppingCart> openCart() {
        showTabs();
        tabs->setSelectedIndex(1);
        EXPECT_TRUE(settle());
        auto& stack = dynamic_cast<platform::ui::NavigationController&>(*tabs->viewControllers()[1]);
        screen = std::dynamic_pointer_cast<ShoppingCart>(stack.viewControllers().front());
        return screen;
    }
    template <typename Cell>
    Cell& cellAt(IndexPath indexPath) {
        // Looked up afresh on each call, since bringing one row into view can scroll others out.
        auto cell = vomo::test::rowInView(*screen->mTableView, indexPath);
        EXPECT_NE(cell, nullptr);
        return dynamic_cast<Cell&>(*cell);
    }
    CartListItemCell& goodsRow(long section, long row) { return cellAt<CartListItemCell>({section, row}); }
    std::string total(long section) {
        // The footer is the section's last row, so its index is the row count less one: row 4 for
        // S1 and row 6 for S4.
        const long footer = screen->mTableView->numberOfRowsInSection(section) - 1;
        return cellAt<CartItemFooterCell>({section, footer}).totalPrice->text();
    }
    /// Taps `button` like a shopper and waits for the reply.
    void tapAndSettle(Button& button) {
        ASSERT_TRUE(ScreenDriver::tap(&button));
        ASSERT_TRUE(settle());
    }
    void editShop(long section) { tapAndSettle(*cellAt<CartItemHeaderCell>({section, 0}).editBtn); }
    static json dataOf(const vomo::test::TestServer::Request& request) {
        // Parsed without exceptions, so a body that is not JSON yields nlohmann's discarded value,
        // which fails the comparisons instead of aborting the test.
        return json::parse(request.form()["data"], nullptr, false);
    }
    std::vector<json> sentTo(const std::string& path) const {
        std::vector<json> out;
        for (const auto& request : requestsTo(path)) {
            out.push_back(dataOf(request));
        }
        return out;
    }
    std::string frontAlertMessage() const {
        auto alert = AlertView::frontAlert();
        // With no alert, the text reads "(no alert)", which keeps failure output readable and
        // contains none of the searched messages.
        return alert ? alert->message().value_or("") : "(no alert)";
    }

    std::shared_ptr<ShoppingCart> screen;
};

TEST_F(ShoppingCartEditingTest, TheListsSentNameTheGoodsToBeCheckedAndTheOtherCheckedGoods) {
    enum class Tap { Goods, Shop, Plus, Minus };
    struct Case {
        const char* name;
        Tap tap;
        IndexPath row;
        const char* path;  // nullptr: nothing is sent
        json data;
    };
    // Checking P2 in S1 sends the tapped goods first and then the other checked ones: "P2,P1,P3,".
    // Unchecking P1 leaves "P3,". A lone goods goes without a trailing comma ("P4"), and
    // unchecking it sends "". A quantity change sends the new count with the shop's other checked
    // goods: plus on P1 (3) sends "4" with "P3,", and minus on P3 (2) sends "1" with "P1,". Minus
    // on the over-limit P6 (6) sends 5.
    const std::vector<Case> cases = {
        {"check one of one", Tap::Goods, {2, 1}, kSelectPath, {{"prodNos", "P4"}, {"outlet", "S2"}}},
        {"uncheck one of one", Tap::Goods, {3, 1}, kSelectPath, {{"prodNos", ""}, {"outlet", "S3"}}},
        {"check one of three, the others checked",
         Tap::Goods,
         {1, 2},
         kSelectPath,
         {{"prodNos", "P2,P1,P3,"}, {"outlet", "S1"}}},
        {"uncheck one of three", Tap::Goods, {1, 1}, kSelectPath, {{"prodNos", "P3,"}, {"outlet", "S1"}}},
        {"check a partly checked shop",
         Tap::Shop,
         {1, 0},
         kSelectPath,
         {{"prodNos", "P1,P2,P3,"}, {"outlet", "S1"}}},
        {"uncheck a fully checked shop", Tap::Shop, {3, 0}, kSelectPath, {{"prodNos", ""}, {"outlet", "S3"}}},
        {"check a shop with goods that cannot be bought",
         Tap::Shop,
         {4, 0},
         kSelectPath,
         {{"prodNos", "P6,P7,P8,P9,P10,"}, {"outlet", "S4"}}},
        {"plus beside another checked goods",
         Tap::Plus,
         {1, 1},
         kRevisePath,
         {{"checkprods", "P3,"}, {"proNo", "P1"}, {"num", "4"}, {"outlet", "S1"}, {"sellType", "1"}}},
        {"minus beside another checked goods",
         Tap::Minus,
         {1, 3},
         kRevisePath,
         {{"checkprods", "P1,"}, {"proNo", "P3"}, {"num", "1"}, {"outlet", "S1"}, {"sellType", "1"}}},
        {"plus on an unchecked goods",
         Tap::Plus,
         {1, 2},
         kRevisePath,
         {{"checkprods", "P1,P3,"}, {"proNo", "P2"}, {"num", "2"}, {"outlet", "S1"}, {"sellType", "1"}}},
        {"plus alone in its shop",
         Tap::Plus,
         {2, 1},
         kRevisePath,
         {{"checkprods", ""}, {"proNo", "P4"}, {"num", "2"}, {"outlet", "S2"}, {"sellType", "1"}}},
        {"minus at 1", Tap::Minus, {1, 2}, nullptr, {}},
        {"plus on a sold-out goods", Tap::Plus, {4, 2}, nullptr, {}},
        {"minus on a sold-out goods", Tap::Minus, {4, 2}, nullptr, {}},
        {"plus on a goods no longer sold (1)", Tap::Plus, {4, 3}, nullptr, {}},
        {"plus on a goods no longer sold (3)", Tap::Plus, {4, 4}, nullptr, {}},
        {"plus over its purchase limit", Tap::Plus, {4, 1}, nullptr, {}},
        {"minus over its purchase limit",
         Tap::Minus,
         {4, 1},
         kRevisePath,
         {{"checkprods", "P10,"}, {"proNo", "P6"}, {"num", "5"}, {"outlet", "S4"}, {"sellType", "1"}}},
    };
    // Opened once for all cases; the default "-1" reply refuses each change, so every case starts
    // from the same cart.
    openCart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that sentTo sees this case's requests alone.
        server.clearRequests();
        Button* button = nullptr;
        switch (c.tap) {
            case Tap::Goods:
                button = goodsRow(c.row.section, c.row.row).checkBtn.get();
                break;
            case Tap::Shop:
                button = cellAt<CartItemHeaderCell>(c.row).checkBtn.get();
                break;
            case Tap::Plus:
                button = goodsRow(c.row.section, c.row.row).stepper->addHitBtn.get();
                break;
            case Tap::Minus:
                button = goodsRow(c.row.section, c.row.row).stepper->reduceBtn.get();
                break;
        }
        tapAndSettle(*button);
        // The back end refuses everything here ("-1"), so the cart stays as it was for the next case.
        for (const char* path : {kSelectPath, kRevisePath}) {
            const auto sent = sentTo(path);
            if (c.path != nullptr && std::string(c.path) == path) {
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(sent[0], c.data);
            } else {
                EXPECT_TRUE(sent.empty()) << sent.size() << " to " << path;
            }
        }
        // The flag stays false after each of these refused or unsent taps.
        EXPECT_FALSE(screen->isOverrunBool);
        EXPECT_TRUE(requestsTo(kCartPath).empty()) << "no change was made: nothing loads the cart again";
    }
}

TEST_F(ShoppingCartEditingTest, ACheckCountsOnlyWhenTheBackEndSaysSoAndRedrawsTheShopFromItsReply) {
    // The reply to checking P1 leaves only P3 checked, so a redrawn shop totals 10.00.
    const json checkedOnlyP3 = {goods("P1", "椰子", 3, 0, "0", "S1"), goods("P2", "芒果", 1, 0, "0", "S1"),
                                goods("P3", "香蕉", 2, 1, "0", "S1")};
    struct Case {
        const char* name;
        Reply reply;
        bool redrawn;
        long status;
        std::string alert;
    };
    // Code "0" counts whether it is text or a number. Another code, a missing code or a transport
    // failure keeps the shop as drawn. "onlogin" and code 1 both set status 201 and show the login
    // prompt, and a 500 shows an alert whose message contains "(500)".
    const std::vector<Case> cases = {
        {"code 0 as text", shopReply("0", checkedOnlyP3, "10.00"), true, 200, ""},
        {"code 0 as number", shopReply(0, checkedOnlyP3, "10.00"), true, 200, ""},
        {"another code", shopReply("-1", checkedOnlyP3, "10.00"), false, 200, ""},
        {"no code", jsonpReply({{"obj", {{"cartItems", checkedOnlyP3}, {"priceTotalApp", "10.00"}}}}), false,
         200, ""},
        {"not logged in", jsonpReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), false, 201, ""},
        {"code 1", jsonpReply({{"code", 1}, {"msg", "请先登录"}}), false, 201, ""},
        {"transport failure", Reply::text("busy", 500), false, 200, "(500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.reply(kSelectPath, c.reply);
        openCart();
        tapAndSettle(*goodsRow(1, 1).checkBtn);
        // The total and P1's check picture come from the reply only when it was accepted;
        // otherwise the original 25.00 stays.
        EXPECT_EQ(total(1), c.redrawn ? "¥10.00" : "¥25.00");
        EXPECT_EQ(goodsRow(1, 1).checkImg->image()->name(), c.redrawn ? "选择2" : "选择");
        // A checked goods remains in S1 either way, so the first record never turns allUnSelected
        // here.
        EXPECT_EQ(screen->rowListForSection(1)->front()->allUnSelected, false);
        EXPECT_EQ(screen->errorStatus, c.status);
        // Status 201 replaces the list with the error tip, whose button carries the login title.
        if (c.status == 201) {
            EXPECT_FALSE(screen->errorTipView->isHidden());
            EXPECT_EQ(static_cast<Button*>(screen->errorTipView->viewWithTag(ShoppingCart::kErrorButtonTag))
                          ->currentTitle(),
                      "登录");
        }
        if (c.alert.empty()) {
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
        } else {
            EXPECT_NE(frontAlertMessage().find(c.alert), std::string::npos) << frontAlertMessage();
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
        }
        // No progress indicator is left on the screen once the reply has come.
        EXPECT_EQ(platform::ui::ProgressHud::HUDForView(*screen->view()), nullptr);
        // A new window drops this case's tab bar, and settle lets its leftover requests finish
        // before the next openCart builds a fresh one.
        window.reset();
        window = platform::ui::Window::create();
        ASSERT_TRUE(settle());
    }
}

TEST_F(ShoppingCartEditingTest, AQuantityChangeRedrawsTheCartOrKeepsTheGoodsAsTheyWere) {
    const json fourOfP1 = {goods("P1", "椰子", 4, 1, "0", "S1"), goods("P2", "芒果", 1, 0, "0", "S1"),
                           goods("P3", "香蕉", 2, 1, "0", "S1")};
    struct Case {
        const char* name;
        Reply reply;
        std::string quantity;
        long status;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"done", shopReply("0", fourOfP1, "30.00"), "4", 200, ""},
        {"over the stock", jsonpReply({{"code", "-6"}, {"msg", "椰子库存不足，仅剩3件"}}), "3", 200,
         "椰子库存不足，仅剩3件"},
        {"over the purchase limit", jsonpReply({{"code", -7}, {"msg", "椰子每人限购3件"}}), "3", 200,
         "椰子每人限购3件"},
        {"transport failure", Reply::text("busy", 500), "3", 200, "(500)"},
        {"not logged in", jsonpReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), "3", 201, ""},
        {"no code", shopReply(nullptr, fourOfP1, "30.00"), "3", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.reply(kRevisePath, c.reply);
        openCart();
        // Typed like a shopper: the field goes back to the goods' quantity unless the change was made.
        auto& field = *goodsRow(1, 1).stepper->tTextF;
        // typeInto appends to the field's text, so "9" after the quantity 3 gives "39", which is
        // what goes out.
        ASSERT_TRUE(ScreenDriver::typeInto(&field, "9"));
        EXPECT_EQ(field.text(), "39");
        // The stepper's done button ends editing and sends the typed number.
        ASSERT_TRUE(goodsRow(1, 1).stepper->doneButton().tap());
        ASSERT_TRUE(settle());
        EXPECT_EQ(dataOf(requestsTo(kRevisePath).back())["num"], "39");
        EXPECT_FALSE(field.isFirstResponder());
        EXPECT_EQ(goodsRow(1, 1).stepper->tTextF->text(), c.quantity);
        EXPECT_EQ(total(1), c.quantity == "4" ? "¥30.00" : "¥25.00");
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.alert.empty()) {
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
        } else {
            ASSERT_NE(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            EXPECT_NE(frontAlertMessage().find(c.alert), std::string::npos) << frontAlertMessage();
            EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), "确定");
        }
        // One cart request, the load in openCart; a quantity change of an ordinary goods does not
        // reload the cart.
        EXPECT_EQ(requestsTo(kCartPath).size(), 1u) << "only an over-limit decrease loads the cart again";
        window.reset();
        window = platform::ui::Window::create();
        ASSERT_TRUE(settle());
        // Cleared after the settle, so leftovers from the dropped screen do not count toward the
        // next case's single cart load.
        server.clearRequests();
    }
}

TEST_F(ShoppingCartEditingTest, DecreasingAnOverLimitGoodsReloadsTheWholeCartWithoutTheIndicator) {
    // The reply to decreasing P6 from 6 to 5 redraws S4 with P6 at 5 and P10 checked.
    server.reply(
        kRevisePath,
        shopReply("0", {goods("P6", "矿泉水", 5, 0, "5", "S4"), goods("P10", "雨伞", 1, 1, "0", "S4")},
                  "5.00"));
    openCart();
    // The reload's reply is held back once, so the screen can be inspected while the reload is
    // still in flight.
    server.replyOnce(kCartPath, Reply::silence());
    ASSERT_TRUE(ScreenDriver::tap(goodsRow(4, 1).stepper->reduceBtn.get()));
    // Two cart requests: openCart's load and the reload that follows the accepted decrease.
    ASSERT_TRUE(runUntil([&] { return requestsTo(kCartPath).size() == 2; }));
    loop().runUntilIdle();
    EXPECT_EQ(platform::ui::ProgressHud::HUDForView(*screen->view()), nullptr)
        << "the cart is read again without covering the screen";
    EXPECT_FALSE(screen->isOverrunBool);
    // The redraw from the revise reply happened before the reload, so the field already reads 5.
    EXPECT_EQ(goodsRow(4, 1).stepper->tTextF->text(), "5") << "the reply was drawn before the reload";
    server.releaseSilent();
    ASSERT_TRUE(settle());

    // A later load shows the indicator again; a typed quantity of an over-limit goods reloads nothing.
    screen->refreshData();
    EXPECT_NE(platform::ui::ProgressHud::HUDForView(*screen->view()), nullptr);
    ASSERT_TRUE(settle());
    server.clearRequests();
    auto& field = *goodsRow(4, 1).stepper->tTextF;
    field.setText("4");
    // Calling the done handler directly with "4" on the over-limit goods sends one revise request
    // and loads no cart.
    screen->VomoCustomStepperTFDoneClick(field);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(kRevisePath).size(), 1u);
    EXPECT_TRUE(requestsTo(kCartPath).empty());
}

TEST_F(ShoppingCartEditingTest, OnlyATypedWholeNumberOfAtLeastOneIsSent) {
    struct Case {
        const char* typed;
        const char* sent;  // nullptr: nothing is sent and the field shows the quantity again
    };
    // Of these entries, whole numbers of at least one go out. Zero, an empty field, letters, a
    // minus sign, trailing letters and a twenty-digit number are dropped.
    const std::vector<Case> cases = {
        {"3", "3"},       {"12", "12"},    {"0", nullptr},     {"", nullptr},
        {"abc", nullptr}, {"-3", nullptr}, {"12abc", nullptr}, {"99999999999999999999", nullptr}};
    openCart();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        server.clearRequests();
        // Row 3 of section 1 is P3, quantity 2, and P1 is the shop's other checked goods.
        auto& field = *goodsRow(1, 3).stepper->tTextF;
        field.setText(c.typed);
        screen->VomoCustomStepperTFDoneClick(field);
        ASSERT_TRUE(settle());
        const auto sent = sentTo(kRevisePath);
        if (c.sent == nullptr) {
            EXPECT_TRUE(sent.empty());
            // A rejected entry puts P3's quantity, 2, back in the field.
            EXPECT_EQ(goodsRow(1, 3).stepper->tTextF->text(), "2");
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (json{{"checkprods", "P1,"},
                                     {"proNo", "P3"},
                                     {"num", c.sent},
                                     {"outlet", "S1"},
                                     {"sellType", "1"}}));
        }
    }
}

TEST_F(ShoppingCartEditingTest, DeletingGoodsKeepsOrRemovesTheShopAndRecomputesItsChecks) {
    openCart();
    // A goods among others: its row goes, the total is the back end's, the checks follow what is left.
    server.reply(kDeleteOnePath, jsonpReply({{"code", "0"}, {"obj", {{"priceTotalApp", "0.00"}}}}));
    editShop(4);
    // In edit mode, the footer in row 6 of S4 hides its settle button.
    ASSERT_TRUE(cellAt<CartItemFooterCell>({4, 6}).settleAccountsBtn->isHidden()) << "edit mode";
    tapAndSettle(*goodsRow(4, 5).deleteBtn);
    // P10 was S4's one checked goods, so the list of other checked goods is empty.
    EXPECT_EQ(sentTo(kDeleteOnePath).back(), (json{{"prods", ""}, {"prod", "P10"}, {"outlet", "S4"}}));
    // The header, four goods and the footer remain.
    ASSERT_EQ(screen->mTableView->numberOfRowsInSection(4), 6);
    EXPECT_EQ(total(4), "¥0.00");
    const auto& rows = *screen->rowListForSection(4);
    EXPECT_TRUE(rows.front()->allUnSelected) << "no goods of the shop is checked any more";
    EXPECT_TRUE(rows.back()->allUnSelected);
    EXPECT_EQ(cellAt<CartItemHeaderCell>({4, 0}).merchantImgV->image()->name(), "店铺2");
    editShop(4);
    EXPECT_TRUE(cellAt<CartItemFooterCell>({4, 5}).settleAccountsBtn->isHidden())
        << "out of edit mode, nothing checked: nothing to settle";

    // S1 goes into edit mode while S4 is out of it.
    tapAndSettle(*cellAt<CartItemHeaderCell>({1, 0}).editBtn);
    tapAndSettle(*goodsRow(1, 1).deleteBtn);
    // Deleting P1 sends P3, the shop's remaining checked goods, alongside it.
    EXPECT_EQ(sentTo(kDeleteOnePath).back(), (json{{"prods", "P3,"}, {"prod", "P1"}, {"outlet", "S1"}}));
    EXPECT_EQ(goodsRow(1, 1).goodsTitle->text(), "芒果");
    // Row 1 now holds P2, and S1 stays in edit mode.
    EXPECT_FALSE(goodsRow(1, 1).deleteBtn->isHidden()) << "the shop stays in edit mode";

    // The only goods of a shop: its section goes, and the shops after it keep their records.
    editShop(2);
    tapAndSettle(*goodsRow(2, 1).deleteBtn);
    // S2's section is gone, so S3 moves up to section 2. Tapping that header must open S3's shop,
    // which shows the section records moved along with the rows.
    EXPECT_EQ(screen->mTableView->numberOfSections(), 4);
    EXPECT_EQ(screen->sectionTitleArray, (std::vector<std::string>{"青禾超市", "椰城店", "限购店"}));
    EXPECT_EQ(cellAt<CartItemHeaderCell>({2, 0}).title->text(), "椰城店");
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {2, 0}));
    loop().runUntilIdle();
    auto& stack = dynamic_cast<platform::ui::NavigationController&>(*tabs->viewControllers()[1]);
    auto shopHome = std::dynamic_pointer_cast<vomo::SellerHome>(stack.topViewController());
    ASSERT_NE(shopHome, nullptr);
    EXPECT_EQ(shopHome->outletId, "S3");
    // errorStatus stays 200 through these deletions.
    EXPECT_EQ(screen->errorStatus, 200);
}

TEST_F(ShoppingCartEditingTest, DeletingTheLastGoodsOfTheLastShopShowsTheEmptyCart) {
    // A cart of one shop with one goods.
    server.reply(
        kCartPath,
        jsonpReply({{"code", "0"},
                    {"obj", {shop("S2", "万绿园店", "0.00", json::array({goods("P4", "牛奶", 1, 0)}))}}}));
    // Code 0 as a number is accepted here too.
    server.reply(kDeleteOnePath, jsonpReply({{"code", 0}, {"obj", {{"priceTotalApp", "0.00"}}}}));
    openCart();
    editShop(1);
    tapAndSettle(*goodsRow(1, 1).deleteBtn);
    // Only the leading section is left, with the empty-cart status and tip.
    EXPECT_EQ(screen->mTableView->numberOfSections(), 1);
    EXPECT_EQ(screen->errorStatus, ShoppingCart::kErrorEmptyCart);
    EXPECT_FALSE(screen->errorTipView->isHidden());
    EXPECT_EQ(
        static_cast<platform::ui::Label*>(screen->errorTipView->viewWithTag(ShoppingCart::kErrorLabelTag))
            ->text(),
        "购物车中没有商品");
    // The empty tip's button takes the shopper to the first tab.
    ASSERT_TRUE(ScreenDriver::tapText("去逛逛"));
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(ShoppingCartEditingTest, AFailedDeletionOrClearingSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
        long status;
    };
    // A refused code, a missing code or an empty body each give the generic failure alert. A 500
    // gives "(500)", and "onlogin" sets status 201 without an alert.
    const std::vector<Case> cases = {
        {"another code", jsonpReply({{"code", "-1"}, {"msg", "删除失败"}}), "操作失败，请重试", 200},
        {"no code", jsonpReply({{"obj", {{"priceTotalApp", "0.00"}}}}), "操作失败，请重试", 200},
        {"no reply", Reply::text(""), "操作失败，请重试", 200},
        {"transport failure", Reply::text("busy", 500), "(500)", 200},
        {"not logged in", jsonpReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), "", 201},
    };
    for (bool clearing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(clearing ? "clearing, " : "deleting, ") + c.name);
            AlertView::resetRecord();
            server.reply(clearing ? kClearPath : kDeleteOnePath, c.reply);
            openCart();
            if (clearing) {
                // Clearing S1 goes through its footer's delete button and then the alert's second
                // button, which confirms.
                tapAndSettle(*cellAt<CartItemFooterCell>({1, 4}).deleteBtn);
                ASSERT_TRUE(AlertView::frontAlert()->tapButtonAtIndex(1));
                ASSERT_TRUE(settle());
            } else {
                editShop(1);
                // Deleting in S1 needs edit mode first; row 2 is P2.
                tapAndSettle(*goodsRow(1, 2).deleteBtn);
            }
            EXPECT_EQ(requestsTo(clearing ? kClearPath : kDeleteOnePath).size(), 1u);
            // Nothing changed: there are still five sections, and S1 still has its header, three
            // goods and footer.
            EXPECT_EQ(screen->mTableView->numberOfSections(), 5);
            EXPECT_EQ(screen->mTableView->numberOfRowsInSection(1), 5);
            EXPECT_EQ(screen->errorStatus, c.status);
            if (c.alert.empty()) {
                EXPECT_EQ(AlertView::frontAlert(), nullptr);
            } else {
                EXPECT_NE(frontAlertMessage().find(c.alert), std::string::npos) << frontAlertMessage();
            }
            window.reset();
            window = platform::ui::Window::create();
            ASSERT_TRUE(settle());
            server.clearRequests();
        }
    }
}

TEST_F(ShoppingCartEditingTest, ClearingAShopAsksFirstAndSendsEveryGoodsOfIt) {
    server.reply(kClearPath, jsonpReply({{"code", "0"}, {"obj", {{"priceTotalApp", "10.00"}}}}));
    openCart();
    auto& clear = *cellAt<CartItemFooterCell>({4, 6}).deleteBtn;
    // The clear button's accessibility label carries the shop's name.
    EXPECT_EQ(clear.accessibilityLabel, "清空 限购店");
    tapAndSettle(clear);
    auto question = AlertView::frontAlert();
    ASSERT_NE(question, nullptr);
    // The question carries the screen's clear-shop tag and the shop's name in quotes, with cancel
    // at index 0 and clear at index 1.
    EXPECT_EQ(question->tag(), ShoppingCart::kClearShopAlertTag);
    EXPECT_EQ(question->title(), "温馨提示");
    EXPECT_EQ(question->message(), "清空所有 \"限购店\" 的商品?");
    EXPECT_EQ(question->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(question->buttonTitleAtIndex(1), "清空");
    // Cancelling sends nothing and leaves the five sections.
    ASSERT_TRUE(question->tapButtonWithTitle("取消"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(requestsTo(kClearPath).empty());
    EXPECT_EQ(screen->mTableView->numberOfSections(), 5);

    tapAndSettle(clear);
    ASSERT_TRUE(AlertView::frontAlert()->tapButtonWithTitle("清空"));
    ASSERT_TRUE(settle());
    // Every goods of S4, checked or not, each followed by a comma.
    EXPECT_EQ(sentTo(kClearPath), (std::vector<json>{json{{"prod", "P6,P7,P8,P9,P10,"}}}));
    EXPECT_EQ(screen->sectionTitleArray, (std::vector<std::string>{"青禾超市", "万绿园店", "椰城店"}));
    EXPECT_EQ(screen->mTableView->numberOfSections(), 4);

    // A shop without a name is asked about by its number.
    server.reply(
        kCartPath,
        jsonpReply(
            {{"code", "0"},
             {"obj", {{{"outletInfo", {{"outletId", "S9"}}}, {"cartItems", {goods("P9", "纸巾", 1, 0)}}}}}}));
    // Switching away and back loads the cart again, now a single shop with no name.
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    ASSERT_TRUE(settle());
    tapAndSettle(*cellAt<CartItemFooterCell>({1, 2}).deleteBtn);
    // Without an outletName, the question quotes the outletId.
    EXPECT_EQ(frontAlertMessage(), "清空所有 \"S9\" 的商品?");
    ASSERT_TRUE(AlertView::frontAlert()->tapButtonWithTitle("清空"));
    ASSERT_TRUE(settle());
    // Clearing the only shop leaves the empty-cart status.
    EXPECT_EQ(screen->errorStatus, ShoppingCart::kErrorEmptyCart);
}

TEST_F(ShoppingCartEditingTest, EditModeShowsTheDeleteButtonsUntilItIsEndedOrTheShopIsRedrawn) {
    openCart();
    // Asked again each time: looking at rows further down scrolls the shop's header out and back in.
    auto edit = [this]() -> platform::ui::Button& { return *cellAt<CartItemHeaderCell>({1, 0}).editBtn; };
    EXPECT_EQ(edit().accessibilityLabel, "编辑 青禾超市");
    tapAndSettle(edit());
    EXPECT_EQ(edit().currentTitle(), "完成");
    EXPECT_EQ(edit().currentTitleColor(), platform::ui::Color::redColor());
    // S1's edit state is recorded under the key "10".
    EXPECT_EQ(screen->recordEditBtnStatusdic["10"], "editing");
    for (long row = 1; row <= 3; ++row) {
        EXPECT_FALSE(goodsRow(1, row).deleteBtn->isHidden()) << row;
        // In edit mode, each goods row shows its delete button at trailing 0. The footer hides its
        // settle button and keeps its own delete button slid off by that button's width.
        EXPECT_DOUBLE_EQ(goodsRow(1, row).deleteBtnTrailingConstraint(), 0);
    }
    EXPECT_TRUE(cellAt<CartItemFooterCell>({1, 4}).settleAccountsBtn->isHidden());
    EXPECT_DOUBLE_EQ(cellAt<CartItemFooterCell>({1, 4}).deleteBtnTrailingConstraint(),
                     -CartItemFooterCell::kDeleteBtnWidth);
    // Row 5 of S4 is P10, whose shop is not in edit mode.
    EXPECT_TRUE(goodsRow(4, 5).deleteBtn->isHidden()) << "other shops stay as they were";

    // Ending edit mode restores the title, the record and the settle button.
    tapAndSettle(edit());
    EXPECT_EQ(edit().currentTitle(), "编辑");
    EXPECT_EQ(screen->recordEditBtnStatusdic["10"], "noEditing");
    EXPECT_TRUE(goodsRow(1, 1).deleteBtn->isHidden());
    EXPECT_FALSE(cellAt<CartItemFooterCell>({1, 4}).settleAccountsBtn->isHidden());

    // A redrawn shop comes out of edit mode.
    server.reply(kSelectPath,
                 shopReply("0",
                           {goods("P1", "椰子", 3, 1, "0", "S1"), goods("P2", "芒果", 1, 1, "0", "S1"),
                            goods("P3", "香蕉", 2, 1, "0", "S1")},
                           "30.00"));
    tapAndSettle(edit());
    EXPECT_EQ(screen->recordEditBtnStatusdic["10"], "editing");
    tapAndSettle(*goodsRow(1, 2).checkBtn);
    EXPECT_EQ(cellAt<CartItemHeaderCell>({1, 0}).editBtn->currentTitle(), "编辑");
    EXPECT_EQ(cellAt<CartItemHeaderCell>({1, 0}).checkImg->image()->name(), "选择");
    EXPECT_TRUE(goodsRow(1, 1).deleteBtn->isHidden());
    EXPECT_FALSE(cellAt<CartItemFooterCell>({1, 4}).settleAccountsBtn->isHidden());
    EXPECT_EQ(screen->recordEditBtnStatusdic["10"], "noEditing");
}

TEST_F(ShoppingCartEditingTest, TheTableMakesRoomForTheKeyboardOnlyWhileAQuantityIsTyped) {
    openCart();
    auto& table = *screen->mTableView;
    const double full = screen->view()->bounds().size.height;
    ASSERT_DOUBLE_EQ(table.frame().size.height, full);
    // A keyboard frame 250 high, carried in the notifications' user info.
    const json info = {{std::string(platform::ui::Keyboard::FrameEndUserInfoKey), {0, 400, 320, 250}}};
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // Before any quantity field has been tapped, the screen does not resize for the keyboard
    // notifications.
    center.post(platform::ui::Keyboard::WillShowNotification, nullptr, info);
    EXPECT_DOUBLE_EQ(table.frame().size.height, full) << "no quantity field has been reported";
    center.post(platform::ui::Keyboard::WillHideNotification, nullptr, info);
    EXPECT_DOUBLE_EQ(table.frame().size.height, full);

    auto& field = *goodsRow(1, 1).stepper->tTextF;
    EXPECT_EQ(field.accessibilityLabel, "数量 椰子");
    ASSERT_TRUE(field.tap());
    // The tapped field is held weakly as currentTextView.
    EXPECT_EQ(screen->currentTextView.lock().get(), &field);
    // Tapping the field shrinks the table by the shared keyboard's height at once, and cancelling
    // restores it.
    EXPECT_DOUBLE_EQ(table.frame().size.height, full - platform::ui::Keyboard::shared().height);
    ASSERT_TRUE(goodsRow(1, 1).stepper->cancelButton().tap());
    EXPECT_DOUBLE_EQ(table.frame().size.height, full);

    // Once a field was reported, the keyboard's own frame decides.
    center.post(platform::ui::Keyboard::WillShowNotification, nullptr, info);
    // From here on, the notification's frame height, 250, sets the room.
    EXPECT_DOUBLE_EQ(table.frame().size.height, full - 250);
    center.post(platform::ui::Keyboard::WillHideNotification, nullptr, info);
    EXPECT_DOUBLE_EQ(table.frame().size.height, full);
}

TEST_F(ShoppingCartEditingTest, RowControlsAreNamedAfterTheirGoodsAndShop) {
    openCart();
    auto& row = goodsRow(1, 2);
    // Each control's label joins its action to the goods or shop name.
    EXPECT_EQ(row.checkBtn->accessibilityLabel, "选择 芒果");
    EXPECT_EQ(row.stepper->reduceBtn->accessibilityLabel, "减少 芒果");
    EXPECT_EQ(row.stepper->addHitBtn->accessibilityLabel, "增加 芒果");
    EXPECT_EQ(row.deleteBtn->accessibilityLabel, "删除 芒果");
    EXPECT_EQ(cellAt<CartItemHeaderCell>({1, 0}).checkBtn->accessibilityLabel, "全选 青禾超市");
    // The clear-shop button is out of sight but not hidden, so a screen reader reaches it.
    EXPECT_FALSE(cellAt<CartItemFooterCell>({2, 2}).deleteBtn->isHidden());
}

// Containment is inclusive, so edges may touch.
bool inside(const platform::ui::Rect& inner, const platform::ui::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool overlap(const platform::ui::Rect& a, const platform::ui::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

/// What a goods row shows, each in the row's coordinates: the views that draw something (a text, a
/// picture, a button, a coloured ground), the stepper as one control. Views inside a hidden or transparent
/// one do not show.
std::vector<std::pair<const platform::ui::View*, platform::ui::Rect>> shownParts(CartListItemCell& row) {
    std::vector<std::pair<const platform::ui::View*, platform::ui::Rect>> parts;
    std::function<void(const platform::ui::View&)> walk = [&](const platform::ui::View& view) {
        // A hidden or nearly transparent view stops the walk, taking its subviews with it.
        if (view.isHidden() || view.alpha() <= 0.01) {
            return;
        }
        const auto* label = dynamic_cast<const platform::ui::Label*>(&view);
        const auto* image = dynamic_cast<const platform::ui::ImageView*>(&view);
        const auto colour = view.backgroundColor();
        const bool ground = colour && colour->alpha > 0.01;
        const auto* button = dynamic_cast<const platform::ui::Button*>(&view);
        // A button draws only what it holds; a bare one is a hit area over other parts.
        const bool control =
            (button && (!button->currentTitle().empty() || button->currentImage() || ground)) ||
            dynamic_cast<const vomo::VomoCustomStepper*>(&view) != nullptr;
        // A label counts only when it has text, and an image view only when it has an image.
        if (control || ground || (label && !label->text().empty()) || (image && image->image())) {
            parts.emplace_back(&view, view.superview()->convertRectToView(view.frame(), &row));
        }
        if (dynamic_cast<const platform::ui::Button*>(&view) == nullptr &&
            dynamic_cast<const vomo::VomoCustomStepper*>(&view) == nullptr) {
            for (const auto& sub : view.subviews()) {
                walk(*sub);
            }
        }
    };
    walk(row.contentView());
    return parts;
}

TEST_F(ShoppingCartEditingTest, NothingInAGoodsRowLiesOverAnotherPartInEditModeOrOut) {
    // A goods with a promotion badge and its tip, and a plain one. The picture's markers stand over the
    // picture by design, and the badge in the name's indent.
    json tagged = goods("P1", "芒果 500g", 1, 1);
    // Row 1 is this promoted goods with a badge, a tip and a four-digit price; row 2 is a plain
    // one. Both are checked out of edit mode and then in it.
    tagged["tag"] = {{"type", 1}, {"typeName", "秒杀"}};
    tagged["promotionTip"] = "秒杀商品，请尽快结算";
    tagged["currentPrice"] = 1234.5;
    server.reply(
        kCartPath,
        jsonpReply(
            {{"code", "0"}, {"obj", {shop("S1", "鲜果园", "9.90", {tagged, goods("P2", "砂糖橘", 2, 0)})}}}));
    openCart();
    for (const bool editing : {false, true}) {
        if (editing) {
            editShop(1);
        }
        for (long row : {1L, 2L}) {
            SCOPED_TRACE(std::string(editing ? "editing, row " : "row ") + std::to_string(row));
            auto& cell = goodsRow(1, row);
            // Pairs allowed to overlap, in either order: the badge over the name's indent, and the
            // two markers over the picture.
            const auto overlapsByDesign = [&cell](const platform::ui::View* a, const platform::ui::View* b) {
                const auto pair = [&](const platform::ui::View* x, const platform::ui::View* y) {
                    return (a == x && b == y) || (a == y && b == x);
                };
                return pair(cell.stateBtn.get(), cell.goodsStateTitle.get()) ||
                       pair(cell.goodsImg.get(), cell.invalidOrOverrunBtn.get()) ||
                       pair(cell.goodsImg.get(), cell.robbedBtn.get());
            };
            const auto parts = shownParts(cell);
            ASSERT_GE(parts.size(), 4u) << "the check mark, the name, the price and the stepper at least";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const auto& [view, frame] = parts[i];
                // Every part must lie within the cell and, apart from the allowed pairs, clear of
                // every other part.
                EXPECT_TRUE(inside(frame, cell.bounds())) << view->describe();
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    const auto& [other, otherFrame] = parts[j];
                    if (overlapsByDesign(view, other)) {
                        continue;
                    }
                    EXPECT_FALSE(overlap(frame, otherFrame))
                        << view->describe() << " / " << other->describe();
                }
            }
            EXPECT_EQ(cell.deleteBtn->isHidden(), !editing);
        }
    }
    // The price still reads whole beside the stepper moved aside, at most a little smaller.
    const auto& price = *goodsRow(1, 1).price;
    // 1234.5 is shown with two decimals, a leading currency sign and a trailing unit.
    EXPECT_EQ(price.text(), "¥1234.50元");
    ASSERT_TRUE(price.adjustsFontSizeToFitWidth);
    // The text's natural width, scaled by the smallest factor the label allows, must fit within
    // the label's frame.
    EXPECT_LE(price.sizeThatFits({0, 0}).width * price.minimumScaleFactor, price.frame().width());
}

}  // namespace
