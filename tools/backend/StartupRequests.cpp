/*
 * Registers the routes the app asks for at start-up and the plain HTML information pages, all
 * backed by the database. The launch route checks its query fields and then replies with the
 * advertisement running now. The version route answers with three stored settings. Each
 * information page is built from the rows of info_pages under its key.
 */
#include "tools/backend/StartupRequests.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/HtmlPage.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

// Gives one paragraph per info_pages row of `key`, in their sort order; a key with no rows gives a
// page with only its heading.
BackendReply infoPage(Database& db, const std::string& key, const std::string& title) {
    HtmlPage page(title);
    page.heading(title);
    for (auto& row : db.query("SELECT text FROM info_pages WHERE page = ? ORDER BY sort", {key}))
        page.paragraph(text(row["text"]));
    return BackendReply::html(page.render());
}

}  // namespace

void StartupRequests::install(Router& router, Database& db) {
    // The four fields are only read so that a missing or mistyped one sets data.problem(); their
    // values choose nothing.
    router.json("GET", "dezi/appStartInfo/index.ihtml", Router::Access::Public, Router::Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    data.text("appVersion");
                    data.text("deviceType");
                    data.number("longitude");
                    data.number("latitude");
                    if (data.problem())
                        return {};
                    // When several advertisements run at once, the one with the lowest id is
                    // shown; "to" is quoted because TO is an SQL keyword.
                    auto ad = db.queryOne(
                        "SELECT toWord AS \"to\", url FROM advertisements WHERE startsAt <= clock_now() AND "
                        "clock_now() < endsAt ORDER BY id LIMIT 1");
                    if (!ad.is_object())
                        return Envelope::ok({{"to", "none"}, {"url", ""}});
                    return Envelope::ok(ad);
                });

    // The version service answers plain JSON, not JSONP, to a query of key=value pairs.
    router.raw(
        "GET", "QK_AppVersion/system/appUpgradedVersion/checkVersion.do",
        [&db](const BackendRequest& request) {
            // The first key that is missing or empty is logged and refused by name, and the keys
            // after it are not looked at.
            for (const char* key : {"appKey", "appVersion", "build"}) {
                if (request.param(key).value_or("").empty()) {
                    platform::foundation::logLine(std::string("vomo-backend: version check without ") + key);
                    return BackendReply::json(Envelope::fail(std::string("缺少参数: ") + key));
                }
            }
            return BackendReply::json(Envelope::ok({{"updateType", db.setting("version.updateType")},
                                                    {"url", db.setting("version.url")},
                                                    {"updateInfo", db.setting("version.updateInfo")}}));
        });

    // Each page answers the same for every request, whatever its query.
    router.raw("GET", "wap/helpcenter.html",
               [&db](const BackendRequest&) { return infoPage(db, "help", "帮助中心"); });
    router.raw("GET", "wap/daro_app_download.html",
               [&db](const BackendRequest&) { return infoPage(db, "download", "青禾到家"); });
    router.raw("GET", "wap/aboutus.html",
               [&db](const BackendRequest&) { return infoPage(db, "about", "关于我们"); });
    router.raw("GET", "wap/couponsIntro.html",
               [&db](const BackendRequest&) { return infoPage(db, "couponsIntro", "优惠券使用规则"); });
}

}  // namespace vomo::tools
