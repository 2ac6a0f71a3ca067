/*
 * Reads five seed files from one folder into strings, digests them into a version, and fills a
 * database from them. The strings are empty until `read` succeeds, so `version` and `fill` are
 * only meaningful after it. `fill` applies the files in a fixed order (schema, shops, catalogue
 * through `SeedCatalogue::load`, rows, mall) and stops at the first error. It then recomputes each
 * seeded order's money with `Pricing`, so the stored amounts follow the same rules as a real
 * checkout instead of the numbers typed into the seed.
 */
#include "tools/backend/SampleSeed.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/Digest.h"
#include "tools/backend/Checkout.h"
#include "tools/backend/Database.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/SeedCatalogue.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

// The whole file, read in binary; nullopt only when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The seeded orders' amounts, by the rules every order is settled by: what they paid, what a refund
/// gives back.
std::optional<Error> settleOrders(Database& db) {
    // Runs after every script, so each order's shop, lines and coupon rows already exist when it
    // is priced.
    for (const auto& order :
         db.query("SELECT orderNo, outletId, deliveryType, couponNo, paymentState FROM orders")) {
        const auto orderNo = order["orderNo"].get<std::string>();
        const auto shop = Checkout::shopRules(db, order["outletId"].get<std::string>());
        // An order whose outletId `Checkout::shopRules` does not find stops the fill with code 2.
        if (!shop)
            return Error{"VomoBackendSeed", 2, "order " + orderNo + " of an unknown shop"};
        std::optional<Pricing::Coupon> coupon;
        if (order["couponNo"].is_string()) {
            // A null couponNo means no coupon. Only the face value is copied into the coupon; its
            // other fields keep their defaults.
            auto row = db.queryOne("SELECT faceValue FROM coupons WHERE couponNo = ?",
                                   {order["couponNo"].get<std::string>()});
            coupon = Pricing::Coupon{};
            coupon->faceValue = row["faceValue"].get<double>();
        }
        // A deliveryType of 1 is priced as pick-up; any other value is priced as shop delivery.
        const auto a = Pricing::amounts(
            *shop, Checkout::orderLines(db, orderNo),
            order["deliveryType"] == 1 ? Pricing::Delivery::PickUp : Pricing::Delivery::ShopDelivers,
            coupon ? &*coupon : nullptr);
        const auto state = order["paymentState"].get<std::int64_t>();
        // paymentState 1 paid the full feeTotal, 2 paid half of it through `Pricing::round`
        // (feeTotal 25.35 gives round(12.675)), and any other state paid nothing.
        const double paid = state == 1 ? a.feeTotal : state == 2 ? Pricing::round(a.feeTotal / 2) : 0;
        if (auto error = db.run(
                "UPDATE orders SET priceTotal = ?, reduction = ?, couponValue = ?, deliveryFeeTotal = ?, "
                "deliveryFeeDiscount = ?, feeTotal = ?, paidAmount = ? WHERE orderNo = ?",
                {a.priceTotal, a.reduction, a.couponValue, a.deliveryFeeTotal, a.deliveryFeeDiscount,
                 a.feeTotal, paid, orderNo}))
            return error;
        // Every refund row of the order gives back the full feeTotal, whatever was paid.
        if (auto error =
                db.run("UPDATE refunds SET refundAmount = ? WHERE orderNo = ?", {a.feeTotal, orderNo}))
            return error;
    }
    return std::nullopt;
}

}  // namespace

std::string SampleSeed::defaultFolder() {
    return VOMO_BACKEND_SEED_FOLDER;
}

std::optional<Error> SampleSeed::read() {
    const std::filesystem::path folder(folder_);
    // The list order is the reading order. The first file that cannot be read stops with code 1,
    // and the members read before it keep their new text.
    for (auto [name, text] : {std::pair{"schema.sql", &schema_}, std::pair{"shops.sql", &shops_},
                              std::pair{"catalogue.txt", &catalogue_}, std::pair{"seed.sql", &rows_},
                              std::pair{"mall.sql", &mall_}}) {
        auto content = readFile(folder / name);
        if (!content)
            return Error{"VomoBackendSeed", 1, "cannot read the seed file " + (folder / name).string()};
        *text = std::move(*content);
    }
    return std::nullopt;
}

std::string SampleSeed::version() const {
    // The 0x1f separators keep a boundary shift from going unnoticed: "ab"+"c" and "a"+"bc"
    // produce different digests.
    return platform::foundation::Digest::sha1Hex(schema_ + '\x1f' + shops_ + '\x1f' + catalogue_ + '\x1f' +
                                                 rows_ + '\x1f' + mall_);
}

std::optional<Error> SampleSeed::fill(Database& db) const {
    // Each error keeps its domain and code and only gains the failing file's name. The catalogue's
    // own description already begins "catalogue line N", so it is prefixed with just "seed failed
    // in ".
    if (auto error = db.runScript(schema_))
        return Error{error->domain, error->code, "seed failed in schema.sql: " + error->description};
    if (auto error = db.runScript(shops_))
        return Error{error->domain, error->code, "seed failed in shops.sql: " + error->description};
    if (auto error = SeedCatalogue::load(db, catalogue_))
        return Error{error->domain, error->code, "seed failed in " + error->description};
    if (auto error = db.runScript(rows_))
        return Error{error->domain, error->code, "seed failed in seed.sql: " + error->description};
    if (auto error = db.runScript(mall_))
        return Error{error->domain, error->code, "seed failed in mall.sql: " + error->description};
    // Settling comes last because it reads orders, coupons and refunds that only the later scripts
    // insert.
    return settleOrders(db);
}

}  // namespace vomo::tools
