/*
 * Registers four public GET routes that answer from the regions table: the served cities with
 * their province names, all provinces, and the cities or districts under a given parent. Each
 * handler captures the database by reference, so the Database must outlive every call to these
 * handlers. Each reply is wrapped by Envelope::ok.
 */
#include "tools/backend/RegionRequests.h"

#include <nlohmann/json.hpp>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

// Shared select list for the region lists, exposing treeNo a second time as areaNo and sort as
// text. It ends in a space so that a WHERE clause can be appended directly.
constexpr const char* kRegionColumns =
    "SELECT treeNo, parentNo, name AS areaName, treeNo AS areaNo, CAST(sort AS TEXT) AS sort FROM regions ";

}  // namespace

void RegionRequests::install(Router& router, Database& db) {
    // The screens read this "obj" as JSON text holding the array of cities, not as an array.
    router.json("GET", "dezi/panoinfo/appGetUpshopCitys.ihtml", Router::Access::Public, Router::Source::None,
                [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
                    // Served level-2 rows are the cities. The LEFT JOIN keeps a city whose parent
                    // row is absent, leaving its provinceName null.
                    auto cities = db.query(
                        "SELECT c.name AS cityName, c.treeNo AS cityCode, p.name AS provinceName, "
                        "c.parentNo, c.treeNo, CAST(c.sort AS TEXT) AS sort "
                        "FROM regions c LEFT JOIN regions p ON p.treeNo = c.parentNo "
                        "WHERE c.level = 2 AND c.served = 1 ORDER BY c.sort");
                    return Envelope::ok(cities.dump());
                });
    router.json(
        "GET", "dezi/area/getprovinces.ihtml", Router::Access::Public, Router::Source::None,
        [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
            return Envelope::ok(db.query(std::string(kRegionColumns) + "WHERE level = 1 ORDER BY sort"));
        });
    for (const char* path : {"dezi/area/getcities.ihtml", "dezi/area/getdistricts.ihtml"}) {
        // The level comes from the path: "dezi/area/getcities.ihtml" contains "cities" and gives
        // 2, while "dezi/area/getdistricts.ihtml" gives 3.
        const int level = std::string(path).find("cities") != std::string::npos ? 2 : 3;
        router.json("GET", path, Router::Access::Public, Router::Source::QueryData,
                    [&db, level](const BackendRequest&, DataReader& data) -> nlohmann::json {
                        const auto parent = data.text("parentNo");
                        // A missing or unreadable parentNo returns before any query is run, with
                        // an empty result.
                        if (data.problem())
                            return {};
                        return Envelope::ok(db.query(
                            std::string(kRegionColumns) + "WHERE level = ? AND parentNo = ? ORDER BY sort",
                            {std::int64_t{level}, parent}));
                    });
    }
}

}  // namespace vomo::tools
