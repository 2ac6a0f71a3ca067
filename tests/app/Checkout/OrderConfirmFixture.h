/*
 * Shared setup for the order confirmation tests, built on the cart fixture. Each test opens the
 * confirmation screen in a fresh navigation stack and waits for its load to finish. Helpers merge
 * edits into the ordinary reply, swap the reply and reload, fetch a typed table cell, and read one
 * working option. Tests call open() before using the other helpers.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Checkout/OrderConfirm.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Checkout/OrderFixtures.h"
#include "tests/app/Common/CartFixture.h"

namespace vomo::test {

inline constexpr const char* kOrderPath = "/dezi/order/trade/toAddOrder2V2.ihtml";

/// The ordinary order's reply with `changes` merged into its "obj" (a null value removes the key).
inline std::string ordinaryWith(const nlohmann::json& changes) {
    // Only top-level keys of "obj" are edited: a nested object in changes replaces the whole value
    // instead of merging. Example: {{"feeTotal", nullptr}} drops feeTotal, and
    // {{"settleState","1"}} overwrites it.
    auto reply = nlohmann::json::parse(kOrdinaryOrder);
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            reply["obj"].erase(key);
        } else {
            reply["obj"][key] = value;
        }
    }
    return reply.dump();
}

class OrderConfirmFixture : public CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        // Each test begins with the order endpoint answering the ordinary order; a test that wants
        // another reply sets it before calling open().
        server.reply(kOrderPath, TestServer::Reply::text(jsonp(kOrdinaryOrder)));
    }

    /// Pushes the confirmation of shop 1001, as the cart does, and lets it load.
    std::shared_ptr<vomo::OrderConfirm> open(std::shared_ptr<vomo::LocationModel> handedOver = nullptr) {
        // Each call builds a new stack and makes it the window's root, so a test can open several
        // screens one after another.
        stack = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        auto screen = std::dynamic_pointer_cast<vomo::OrderConfirm>(
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateViewControllerWithIdentifier(
                "OrderConfirm"));
        EXPECT_NE(screen, nullptr);
        auto shop = std::make_shared<vomo::MerchantModel>();
        shop->outletId = "1001";
        screen->setMerchantModel(shop);
        screen->setLocationModel(std::move(handedOver));
        stack->pushViewController(screen, false);
        EXPECT_TRUE(settle());
        return screen;
    }
    void reload(vomo::OrderConfirm& screen, const std::string& reply) {
        server.reply(kOrderPath, TestServer::Reply::text(jsonp(reply)));
        screen.refreshData();
        EXPECT_TRUE(settle());
    }
    template <typename Cell>
    Cell& cellAt(vomo::OrderConfirm& screen, platform::ui::IndexPath indexPath) {
        auto cell = screen.mTableView->cellForRowAtIndexPath(indexPath);
        EXPECT_NE(cell, nullptr);
        // A cell of the wrong class makes the reference cast throw std::bad_cast, which fails the
        // test.
        return dynamic_cast<Cell&>(*cell);
    }
    static std::string option(vomo::OrderConfirm& screen, const char* key) {
        return screen.paymentAndDistributionDic->value(key, std::string("<none>"));
    }

    std::shared_ptr<platform::ui::NavigationController> stack;
};

}  // namespace vomo::test
