#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

namespace vomo::tools {

/// What a handler answers: a status, a content type, a body and extra headers.
struct BackendReply {
    int status = 200;
    std::string contentType = "text/html; charset=UTF-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    /// The back end's JSONP form: "0(" + the JSON text + ")".
    static BackendReply jsonp(const nlohmann::json& value);
    /// The mall back end's JSONP form: "0(" + the JSON text + ");", in the JavaScript content type.
    static BackendReply mallJsonp(const nlohmann::json& value);
    /// Plain JSON (the version service).
    static BackendReply json(const nlohmann::json& value);
    static BackendReply html(std::string body, int status = 200);
    /// A redirect to `location`, with a small page holding the same address as a link for clients that do
    /// not follow redirects themselves.
    static BackendReply redirect(const std::string& location);
};

}  // namespace vomo::tools
