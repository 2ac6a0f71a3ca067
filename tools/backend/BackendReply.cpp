/*
 * Builds replies in the forms the clients expect: two JSONP wrappers that differ in content type
 * and trailing semicolon, plain JSON, HTML with a chosen status, and a redirect that carries a
 * fallback page. Every JSON body goes through the one serializer below.
 */
#include "tools/backend/BackendReply.h"

#include <nlohmann/json.hpp>

#include "tools/backend/HtmlPage.h"

namespace vomo::tools {

namespace {

std::string dump(const nlohmann::json& value) {
    // Compact output that keeps non-ASCII as UTF-8; invalid UTF-8 in strings is replaced with
    // U+FFFD rather than throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

BackendReply BackendReply::jsonp(const nlohmann::json& value) {
    BackendReply reply;
    reply.contentType = "text/javascript; charset=UTF-8";
    // {"a":1} becomes 0({"a":1}), with no semicolon.
    reply.body = "0(" + dump(value) + ")";
    return reply;
}

BackendReply BackendReply::mallJsonp(const nlohmann::json& value) {
    BackendReply reply;
    reply.contentType = "application/javascript; charset=UTF-8";
    reply.body = "0(" + dump(value) + ");";
    return reply;
}

BackendReply BackendReply::json(const nlohmann::json& value) {
    BackendReply reply;
    reply.contentType = "application/json; charset=UTF-8";
    reply.body = dump(value);
    return reply;
}

// The content type stays the default text/html.
BackendReply BackendReply::html(std::string body, int status) {
    BackendReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

BackendReply BackendReply::redirect(const std::string& location) {
    HtmlPage page("跳转中");
    page.paragraph("正在跳转……");
    page.link("继续", location);
    // The status is 302, with the same address in the Location header and in the page's link.
    BackendReply reply = html(page.render(), 302);
    reply.headers.emplace_back("Location", location);
    return reply;
}

}  // namespace vomo::tools
