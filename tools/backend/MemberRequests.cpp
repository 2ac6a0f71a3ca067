/*
 * Registers one member-only route that answers the member's id (as text), memberNo, mobile and
 * cnName in an Envelope, relying on the router to supply memberId.
 */
#include "tools/backend/MemberRequests.h"

#include <nlohmann/json.hpp>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

void MemberRequests::install(Router& router, Database& db) {
    router.json("GET", "dezi/member/getmemberdetailinfo.ihtml", Router::Access::Member, Router::Source::None,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    auto member = db.queryOne(
                        "SELECT CAST(id AS TEXT) AS id, memberNo, mobile, cnName "
                        "FROM members WHERE id = ?",
                        {*request.memberId});
                    // A member id whose row is gone is answered as not logged in.
                    if (!member.is_object())
                        return Envelope::notLoggedIn();
                    return Envelope::ok(member);
                });
}

}  // namespace vomo::tools
