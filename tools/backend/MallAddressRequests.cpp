/*
 * Registers the mall address-book requests: the region lists, the member's addresses, and the
 * address and fees of an order. Each handler reads its fields through DataReader, returns an empty
 * reply as soon as `data.problem()` reports one, and otherwise answers through MallEnvelope::ok or
 * fail. Every address read is keyed by the signed-in member, and `mallAddress` confirms the
 * address is his before an update, a default change or a delete touches the row by its id. The
 * helpers keep one default per member: his first address becomes it, and a delete passes it on to
 * the next.
 */
#include "tools/backend/MallAddressRequests.h"

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

// The head shared by every address query: the id comes out twice as text, as `addressNo` and `id`,
// and the member is shown by his memberNo through the join. Callers append the WHERE clause, hence
// the trailing space.
constexpr const char* kMallAddressColumns =
    "SELECT CAST(a.id AS TEXT) AS addressNo, CAST(a.id AS TEXT) AS id, m.memberNo, a.realName, a.telephone, "
    "a.cellphone, a.email, a.province, a.provinceName, a.city, a.cityName, a.district, a.districtName, "
    "a.address, a.zipcode, a.isdefault, a.createDate FROM mall_addresses a JOIN members m ON m.id = "
    "a.memberId ";

/// An address as the add and revise requests send it: the names and the street escaped twice by the app
/// (once decoded by the router, once here), the rest as they are.
struct MallAddressFields {
    // Kept as read: `read` checks nothing, `missing` does.
    std::string realName, telephone, cellphone, email, province, provinceName, city, cityName, district,
        districtName, address, zipcode;

    // The names and the street go through escapedText; every other field is empty when absent, by
    // the second argument of `text`.
    static MallAddressFields read(DataReader& data) {
        MallAddressFields f;
        f.realName = data.escapedText("realName");
        f.telephone = data.text("telephone", "");
        f.cellphone = data.text("cellphone", "");
        f.email = data.text("email", "");
        f.province = data.text("province", "");
        f.provinceName = data.escapedText("provinceName");
        f.city = data.text("city", "");
        f.cityName = data.escapedText("cityName");
        f.district = data.text("district", "");
        f.districtName = data.escapedText("districtName");
        f.address = data.escapedText("address");
        f.zipcode = data.text("zipcode", "");
        return f;
    }

    /// What the member must have filled in; empty when all is there.
    std::string missing() const {
        // Blank means empty, the text "(null)", or whitespace only, so "  \t" fails as surely as
        // "".
        auto blank = [](const std::string& text) {
            return text.empty() || text == "(null)" || text.find_first_not_of(" \t\r\n") == std::string::npos;
        };
        // The checks run in the form's order and the first gap found is the one reported;
        // telephone, email and zipcode may stay empty.
        if (blank(realName))
            return "请填写收货人姓名";
        if (blank(cellphone))
            return "请填写手机号码";
        if (blank(province) || blank(city) || blank(district))
            return "请选择所在地区";
        if (blank(address))
            return "请填写详细地址";
        return {};
    }
};

nlohmann::json mallAddress(Database& db, std::int64_t memberId, const std::string& addressNo) {
    // Null unless the address is the member's own, which is how the handlers check ownership.
    return db.queryOne(std::string(kMallAddressColumns) + "WHERE a.id = ? AND a.memberId = ?",
                       {addressNo, memberId});
}

nlohmann::json defaultMallAddress(Database& db, std::int64_t memberId) {
    // The address marked '1' sorts first, then the lowest id; with none marked, the oldest address
    // comes back. Null when the member has none.
    return db.queryOne(std::string(kMallAddressColumns) +
                           "WHERE a.memberId = ? ORDER BY a.isdefault = '1' DESC, a.id LIMIT 1",
                       {memberId});
}

/// Makes `addressNo` the member's one default address.
void makeDefaultMallAddress(Database& db, std::int64_t memberId, const std::string& addressNo) {
    // Writes every one of the member's addresses at once, '1' on `addressNo` and '0' on the rest,
    // so at most one stays marked.
    db.run("UPDATE mall_addresses SET isdefault = CASE WHEN id = ? THEN '1' ELSE '0' END WHERE memberId = ?",
           {addressNo, memberId});
}

/// The areas under `parentNo` at `level` of the regions, as `tNo` and `name`.
nlohmann::json mallAreas(Database& db, const std::string& parentNo, int level) {
    // The level is bound twice: at level 1 the parent is ignored and every province comes back; at
    // levels 2 and 3 only the children of `parentNo`.
    return db.query(
        "SELECT treeNo AS tNo, name FROM regions WHERE level = ? AND (? = 1 OR parentNo = ?) ORDER BY sort, "
        "treeNo",
        {static_cast<std::int64_t>(level), static_cast<std::int64_t>(level), parentNo});
}

/// The delivery choices of the member's order `orderNo`; null when he has no such order.
nlohmann::json mallOrderDelivery(Database& db, std::int64_t memberId, const std::string& orderNo) {
    // Keyed by the member as well, so another member's order number gives null.
    return db.queryOne("SELECT * FROM mall_order_deliveries WHERE orderNo = ? AND memberId = ?",
                       {orderNo, memberId});
}

}  // namespace

void MallAddressRequests::install(Router& router, Database& db) {
    // Level 1 ignores the parent, so the empty one passed here has no effect.
    router.mall("GET", "mall/commonarea/mobileGetProvinces.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
                    return MallEnvelope::ok({{"provinces", mallAreas(db, "", 1)}});
                });
    // Cities and districts share one handler, differing only in path, level and reply key.
    for (const auto& [path, level, list] :
         {std::tuple{"mall/commonarea/mobileGetCities.ihtml", 2, "cities"},
          std::tuple{"mall/commonarea/mobileGetDistricts.ihtml", 3, "districts"}}) {
        router.mall("GET", path, Router::Access::Public,
                    // Copied by name: clang before 16 cannot capture a structured binding itself.
                    [&db, areaLevel = level, listKey = list](const BackendRequest&,
                                                             DataReader& data) -> nlohmann::json {
                        // Without `parentNo` the parent is empty, which matches only areas stored
                        // with an empty parentNo.
                        const std::string parentNo = data.text("parentNo", "");
                        if (data.problem())
                            return {};
                        return MallEnvelope::ok({{listKey, mallAreas(db, parentNo, areaLevel)}});
                    });
    }

    // Ordered by id, that is, in the order the addresses were added.
    router.mall("GET", "mall/member/memberAddress/mobileMyAddress.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    return MallEnvelope::ok(
                        {{"memberAddressList",
                          db.query(std::string(kMallAddressColumns) + "WHERE a.memberId = ? ORDER BY a.id",
                                   {*request.memberId})}});
                });

    router.mall(
        "GET", "mall/member/memberAddress/mobileSaveAddress.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto f = MallAddressFields::read(data);
            if (data.problem())
                return {};
            if (auto missing = f.missing(); !missing.empty())
                return MallEnvelope::fail(missing);
            // A member's first address is his default one.
            const bool first = !defaultMallAddress(db, *request.memberId).is_object();
            // `isdefault` is bound from `first`; a true result from db.run means the insert
            // failed.
            if (db.run(
                    "INSERT INTO mall_addresses (memberId, realName, telephone, cellphone, email, province, "
                    "provinceName, city, cityName, district, districtName, address, zipcode, isdefault, "
                    "createDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "datetime(clock_now(), 'unixepoch'))",
                    {*request.memberId, f.realName, f.telephone, f.cellphone, f.email, f.province,
                     f.provinceName, f.city, f.cityName, f.district, f.districtName, f.address, f.zipcode,
                     std::string(first ? "1" : "0")}))
                return MallEnvelope::fail("保存失败，请重试");
            // The new row is read back through mallAddress, so the reply has the same columns as
            // the list.
            return MallEnvelope::ok(
                {{"memberAddress", mallAddress(db, *request.memberId, std::to_string(db.lastInsertId()))}});
        });

    router.mall(
        "GET", "mall/member/memberAddress/mobileUpdateAddress.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const std::string addressNo = data.text("addressNo");
            const auto f = MallAddressFields::read(data);
            // Absent, "0", which leaves the default where it is.
            const std::string isDefault = data.text("isdefault", "0");
            if (data.problem())
                return {};
            // Ownership is confirmed here because the UPDATE below is keyed by the id alone.
            if (!mallAddress(db, *request.memberId, addressNo).is_object())
                return MallEnvelope::fail("地址不存在");
            if (auto missing = f.missing(); !missing.empty())
                return MallEnvelope::fail(missing);
            // The default mark is not among the columns; it changes only through
            // makeDefaultMallAddress below.
            if (db.run(
                    "UPDATE mall_addresses SET realName = ?, telephone = ?, cellphone = ?, email = ?, "
                    "province = ?, provinceName = ?, city = ?, cityName = ?, district = ?, districtName = ?, "
                    "address = ?, zipcode = ? WHERE id = ?",
                    {f.realName, f.telephone, f.cellphone, f.email, f.province, f.provinceName, f.city,
                     f.cityName, f.district, f.districtName, f.address, f.zipcode, addressNo}))
                return MallEnvelope::fail("保存失败，请重试");
            // Only "1" moves the default: a revision of the default address with "0" keeps it the default, so
            // a member with addresses always has one.
            if (isDefault == "1")
                makeDefaultMallAddress(db, *request.memberId, addressNo);
            return MallEnvelope::ok({{"memberAddress", mallAddress(db, *request.memberId, addressNo)}});
        });

    router.mall("GET", "mall/member/memberAddress/mobileSetDefaultAddress.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string addressNo = data.text("addressNo");
                    if (data.problem())
                        return {};
                    if (!mallAddress(db, *request.memberId, addressNo).is_object())
                        return MallEnvelope::fail("地址不存在");
                    // The address is confirmed the member's first, so the one marked is always
                    // his.
                    makeDefaultMallAddress(db, *request.memberId, addressNo);
                    return MallEnvelope::ok(nlohmann::json::object());
                });

    router.mall("GET", "mall/member/memberAddress/mobileDelAddress.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string addressNo = data.text("addressNo");
                    if (data.problem())
                        return {};
                    if (!mallAddress(db, *request.memberId, addressNo).is_object())
                        return MallEnvelope::fail("地址不存在");
                    // By id alone, after the ownership check above.
                    db.run("DELETE FROM mall_addresses WHERE id = ?", {addressNo});
                    // A member with addresses keeps a default one.
                    const auto next = defaultMallAddress(db, *request.memberId);
                    // If the deleted address was the default, defaultMallAddress falls back to the
                    // lowest id and marking it makes it the stored default; if another was the
                    // default it is marked again, a no-op. With no address left, nothing is
                    // marked.
                    if (next.is_object())
                        makeDefaultMallAddress(db, *request.memberId, next["addressNo"].get<std::string>());
                    return MallEnvelope::ok(nlohmann::json::object());
                });

    // The consignee of an order: the member's default address with the order's fees.
    router.mall("GET", "mall/member/memberAddress/mobileDefaultAddress.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    // The fees come from the order's delivery row, not from the address.
                    const auto order = mallOrderDelivery(db, *request.memberId, orderNo);
                    if (!order.is_object())
                        return MallEnvelope::fail("订单不存在");
                    // `defaultAddress` is null when the member has no address.
                    return MallEnvelope::ok({{"defaultAddress", defaultMallAddress(db, *request.memberId)},
                                             {"deliveryFeeTotal", order["deliveryFeeTotal"]},
                                             {"feeTotal", order["feeTotal"]}});
                });

    router.mall("GET", "mall/member/memberAddress/mobileDefaultAddressTwo.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    // Here the order is only checked to exist; the reply carries no fees.
                    if (!mallOrderDelivery(db, *request.memberId, orderNo).is_object())
                        return MallEnvelope::fail("订单不存在");
                    return MallEnvelope::ok({{"defaultAddress", defaultMallAddress(db, *request.memberId)}});
                });

    // The order's address as the member revised it, with his delivery choices.
    router.mall("GET", "mall/order/trade/mobileGetSuperData.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    const auto order = mallOrderDelivery(db, *request.memberId, orderNo);
                    if (!order.is_object())
                        return MallEnvelope::fail("订单不存在");
                    // A null addressId gives no address, and so does an addressId whose address
                    // has since been deleted, since mallAddress then finds nothing.
                    nlohmann::json address =
                        order["addressId"].is_null()
                            ? nlohmann::json()
                            : mallAddress(db, *request.memberId,
                                          std::to_string(order["addressId"].get<std::int64_t>()));
                    // Without an address the delivery fields still go out, in an object of their
                    // own.
                    nlohmann::json orderAddress = address.is_object() ? address : nlohmann::json::object();
                    // Written over the address's fields, so the order's values win on a clash of
                    // names.
                    for (const char* key :
                         {"superDate", "deliveryData", "deliveryTime", "deliveryFeeTotal", "feeTotal"})
                        orderAddress[key] = order[key];
                    return MallEnvelope::ok({{"orderAddress", orderAddress}});
                });

    router.mall(
        "GET", "mall/order/trade/mobileGetClientAddress.ihtml", Router::Access::Member,
        [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
            // The pick-up points are not per member: every member gets the same list.
            return MallEnvelope::ok(
                {{"addressList", db.query("SELECT CAST(id AS TEXT) AS id, name, address, phone, openHours "
                                          "FROM mall_pickup_points ORDER BY id")}});
        });
}

}  // namespace vomo::tools
