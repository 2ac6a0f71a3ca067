/*
 * Builds the mall reply objects: ok copies an object payload and sets result true, code "200" and
 * an empty message over it; fail carries only result false and the message.
 */
#include "tools/backend/MallEnvelope.h"

#include <nlohmann/json.hpp>

namespace vomo::tools {

nlohmann::json MallEnvelope::ok(const nlohmann::json& payload) {
    nlohmann::json reply = payload.is_object() ? payload : nlohmann::json::object();
    reply["result"] = true;
    reply["code"] = "200";
    reply["message"] = "";
    return reply;
}

nlohmann::json MallEnvelope::fail(const std::string& message) {
    return {{"result", false}, {"message", message}};
}

nlohmann::json MallEnvelope::notLoggedIn() {
    return fail("未登录，请先登录");
}

}  // namespace vomo::tools
