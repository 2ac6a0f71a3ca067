/*
 * Registers the member's delivery-address routes, each a GET that needs a logged-in member: list,
 * add, edit, delete and set default. Each handler reads all its parameters through `DataReader`
 * and returns an empty JSON value when the reader reports a problem. Edit, delete and set-default
 * first check with `ownsAddress` that the address belongs to the requesting member. Add and edit
 * share `AddressFields` for reading and for the checks on required fields and coordinates. A
 * truthy result from `Database::run` is taken as a failed write and answered with a fail envelope.
 */
#include "tools/backend/AddressRequests.h"

#include <nlohmann/json.hpp>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/GeoDistance.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

// The query ends in a space so callers can append a WHERE clause; the id is cast to text so
// "addressNo" reaches the client as a string.
constexpr const char* kAddressColumns =
    "SELECT CAST(a.id AS TEXT) AS addressNo, m.memberNo, a.province, a.provinceName, a.city, a.cityName, "
    "a.district, a.districtName, a.address, a.realName, a.cellphone, a.isdefault, a.lat, a.lng "
    "FROM addresses a JOIN members m ON m.id = a.memberId ";

/// The fields an add or an edit sends; the free texts arrive escaped once more than the rest.
struct AddressFields {
    std::string province, city, district, address, realName, cellphone;
    double lat = 0, lng = 0;

    // All fields are read before any is checked, so the reader's problem state covers every field.
    static AddressFields read(DataReader& data) {
        AddressFields f;
        f.province = data.escapedText("province");
        f.city = data.escapedText("city");
        f.district = data.escapedText("district");
        f.address = data.escapedText("address");
        f.realName = data.escapedText("realName");
        f.cellphone = data.nonEmptyText("cellphone");
        f.lat = data.number("lat");
        f.lng = data.number("lng");
        // A name made only of spaces, tabs or line breaks is emptied; this is skipped once the
        // reader reports a problem.
        if (!data.problem() && f.realName.find_first_not_of(" \t\r\n") == std::string::npos)
            f.realName.clear();
        return f;
    }

    /// What the shopper must have filled in; empty when all is there.
    std::string missing() const {
        // The checks run in order and the first failure is the one reported. A filled name and
        // address with lat 91 gives the coordinate message; lat 0, lng 0 passes.
        if (realName.find_first_not_of(" \t\r\n") == std::string::npos)
            return "请填写收货人姓名";
        if (address.find_first_not_of(" \t\r\n") == std::string::npos)
            return "请填写详细地址";
        // Bounds are inclusive: lat -90..90, lng -180..180.
        if (lat < -90 || lat > 90 || lng < -180 || lng > 180)
            return "地址坐标错误";
        return {};
    }
};

// False both for an unknown id and for another member's id, so the two cannot be told apart.
bool ownsAddress(Database& db, std::int64_t memberId, const std::string& addressNo) {
    return db.queryOne("SELECT id FROM addresses WHERE id = ? AND memberId = ?", {addressNo, memberId})
        .is_object();
}

}  // namespace

void AddressRequests::install(Router& router, Database& db) {
    router.json(
        "GET", "dezi/member/getmemberaddress.ihtml", Router::Access::Member, Router::Source::None,
        [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
            // Rows come back in id order, that is, in the order they were added.
            auto rows = db.query(std::string(kAddressColumns) + "WHERE a.memberId = ? ORDER BY a.id",
                                 {*request.memberId});
            // A query value is preferred over a form value; without a shop the list is returned as
            // is.
            const auto shopId = request.param("shopId");
            // The address list shows the message of an empty list on its "nothing here" view.
            if (!shopId)
                return Envelope::ok(rows, rows.empty() ? "您还没有收货地址" : "");
            auto shop = db.queryOne(
                "SELECT latitude, longitude, deliveryRadius FROM shops WHERE outletId = ?", {*shopId});
            // An unknown shop fails the whole list rather than leaving statuses out.
            if (!shop.is_object())
                return Envelope::fail("店铺不存在");
            for (auto& row : rows) {
                // The distance is compared as metres with the shop's radius, inclusive: 1200
                // against a radius of 1500 gives "1".
                const double d =
                    GeoDistance::metres(row["lat"].get<double>(), row["lng"].get<double>(),
                                        shop["latitude"].get<double>(), shop["longitude"].get<double>());
                row["status"] = d <= shop["deliveryRadius"].get<double>() ? "1" : "0";
            }
            return Envelope::ok(rows);
        });

    router.json(
        "GET", "dezi/member/savememberaddress.ihtml", Router::Access::Member, Router::Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto f = AddressFields::read(data);
            if (data.problem())
                return {};
            if (auto missing = f.missing(); !missing.empty())
                return Envelope::fail(missing);
            // `queryOne` gives a non-object when the member has no address yet, so the member's
            // first address becomes the default.
            const bool first =
                !db.queryOne("SELECT id FROM addresses WHERE memberId = ?", {*request.memberId}).is_object();
            // The value read for province, city and district is stored in both its code column and
            // its name column.
            if (db.run("INSERT INTO addresses (memberId, province, provinceName, city, cityName, district, "
                       "districtName, address, realName, cellphone, isdefault, lat, lng) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {*request.memberId, f.province, f.province, f.city, f.city, f.district, f.district,
                        f.address, f.realName, f.cellphone, std::string(first ? "1" : "0"), f.lat, f.lng}))
                return Envelope::fail("保存失败，请重试");
            // The new row's id goes back as a string, matching the list's "addressNo".
            return Envelope::ok({{"addressNo", std::to_string(db.lastInsertId())}}, "保存成功");
        });

    router.json(
        "GET", "dezi/member/updatememberaddress.ihtml", Router::Access::Member, Router::Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto addressNo = data.text("addressNo");
            const auto f = AddressFields::read(data);
            if (data.problem())
                return {};
            // Ownership is checked before the fields, so an unknown id is reported even when
            // fields are also missing.
            if (!ownsAddress(db, *request.memberId, addressNo))
                return Envelope::fail("地址不存在");
            if (auto missing = f.missing(); !missing.empty())
                return Envelope::fail(missing);
            // The default flag is left as it is: an edit never changes which address is the
            // default.
            if (db.run("UPDATE addresses SET province = ?, provinceName = ?, city = ?, cityName = ?, "
                       "district = ?, districtName = ?, address = ?, realName = ?, cellphone = ?, lat = ?, "
                       "lng = ? WHERE id = ?",
                       {f.province, f.province, f.city, f.city, f.district, f.district, f.address, f.realName,
                        f.cellphone, f.lat, f.lng, addressNo}))
                return Envelope::fail("保存失败，请重试");
            return Envelope::ok(nlohmann::json::object(), "保存成功");
        });

    router.json("GET", "dezi/member/deletememberaddress.ihtml", Router::Access::Member,
                Router::Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto addressNo = data.text("addressNo");
                    if (data.problem())
                        return {};
                    if (!ownsAddress(db, *request.memberId, addressNo))
                        return Envelope::fail("地址不存在");
                    // The follow-up UPDATE binds the member once as ?1 and changes a row only when
                    // no default is left. Deleting default 5 while 7 and 9 remain makes 7 the
                    // default; deleting a non-default address changes nothing.
                    db.run("DELETE FROM addresses WHERE id = ?", {addressNo});
                    // A member with addresses always has a default one.
                    db.run(
                        "UPDATE addresses SET isdefault = '1' WHERE memberId = ?1 AND NOT EXISTS "
                        "(SELECT 1 FROM addresses WHERE memberId = ?1 AND isdefault = '1') AND id = "
                        "(SELECT MIN(id) FROM addresses WHERE memberId = ?1)",
                        {*request.memberId});
                    return Envelope::ok(nlohmann::json::object(), "删除成功");
                });

    // The address list reads success from the "code" inside "obj".
    router.json("GET", "dezi/member/updatedefaultmemberaddress.ihtml", Router::Access::Member,
                Router::Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // This route names its parameter "id", not "addressNo".
                    const auto addressNo = data.text("id");
                    if (data.problem())
                        return {};
                    if (!ownsAddress(db, *request.memberId, addressNo))
                        return Envelope::fail("地址不存在");
                    // One statement sets the chosen row to '1' and every other row of the member
                    // to '0', leaving exactly one default.
                    db.run(
                        "UPDATE addresses SET isdefault = CASE WHEN id = ? THEN '1' ELSE '0' END "
                        "WHERE memberId = ?",
                        {addressNo, *request.memberId});
                    return Envelope::ok({{"code", "0"}, {"msg", "设置成功"}}, "设置成功");
                });
}

}  // namespace vomo::tools
