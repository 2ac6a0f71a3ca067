/*
 * Registers the mall's session routes: the version check, the logged-in member, the sign-on
 * success page, the property settings, and a raw picture route under "ecos_img/". Handlers that
 * read parameters stop with an empty value as soon as the DataReader reports a problem. Otherwise
 * they wrap their answer in MallEnvelope. Values come from the database's settings, and both
 * member routes share one member query.
 */
#include "tools/backend/MallSessionRequests.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/PngImage.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

/// The system type of the phone app the mall publishes versions for.
constexpr const char* kMallSystemType = "1";

/// The mall's picture folder on this server, as the app reaches it.
std::string mallImageBase(const BackendRequest& request) {
    return (request.host.empty() ? std::string() : "http://" + request.host) + "/ecos_img/";
}

// The id is cast to text, so the app receives memberId as a string. When no row matches, the
// result is not an object, and callers answer that as not logged in.
nlohmann::json mallMember(Database& db, std::int64_t memberId) {
    return db.queryOne(
        "SELECT CAST(id AS TEXT) AS memberId, memberNo, mobile, cnName AS nickName FROM members WHERE id = ?",
        {memberId});
}

}  // namespace

void MallSessionRequests::install(Router& router, Database& db) {
    router.mall("GET", "mall/main/mobileGetVersionInfo.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string systemType = data.text("systemType");
                    // A missing or bad systemType stops the handler here, and the reader holds the
                    // problem.
                    if (data.problem())
                        return {};
                    // Only system type "1" gets version data. Any other value is refused, and the
                    // value is echoed in the message.
                    if (systemType != kMallSystemType)
                        return MallEnvelope::fail("不支持的系统类型: " + systemType);
                    return MallEnvelope::ok({{"version",
                                              {{"systemType", systemType},
                                               {"versionNo", db.setting("mall.version.versionNo")},
                                               {"updateInfo", db.setting("mall.version.updateInfo")},
                                               {"forceUpdate", db.setting("mall.version.forceUpdate")},
                                               {"downloadUrl", db.setting("mall.version.downloadUrl")}}}});
                });

    router.mall("GET", "mall/member/mobileLoginMemberInfo.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    // memberId is dereferenced without a check, so this relies on Member access
                    // supplying it. A member row that no longer exists is still answered as not
                    // logged in.
                    auto found = mallMember(db, *request.memberId);
                    if (!found.is_object())
                        return MallEnvelope::notLoggedIn();
                    return MallEnvelope::ok({{"member", found}});
                });

    // The sign-on success page: the member's session now holds for the mall too.
    router.mall("GET", "mobi/sso-v1/success.do", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string appId = data.nonEmptyText("appId");
                    if (data.problem())
                        return {};
                    auto found = mallMember(db, *request.memberId);
                    if (!found.is_object())
                        return MallEnvelope::notLoggedIn();
                    return MallEnvelope::ok({{"appId", appId}, {"memberNo", found["memberNo"]}});
                });

    router.mall(
        "GET", "mall/main/mobileGetProperty.ihtml", Router::Access::Public,
        [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
            // CommodityImgPath follows the request's Host. Appversion is sent as a number
            // converted from the stored text setting.
            return MallEnvelope::ok(
                {{"propertiesConstant",
                  {{"CommodityImgPath", mallImageBase(request)},
                   {"Appversion", platform::foundation::doubleValue(db.setting("mall.appVersion"))}}}});
        });

    // Every GET under "ecos_img/" is answered outside the envelope with a PNG built from the
    // request path. The content type is always image/png, whatever path is asked for.
    router.rawPrefix("GET", "ecos_img/", [](const BackendRequest& request) {
        BackendReply reply;
        reply.contentType = "image/png";
        reply.body = PngImage::forPath(request.path);
        return reply;
    });
}

}  // namespace vomo::tools
