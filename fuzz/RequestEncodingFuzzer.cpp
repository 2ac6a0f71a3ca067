// Feeds arbitrary texts as request values: whatever a shopper types, the query keeps exactly its own
// parameters, and the back end (decoding the address once, starred values twice) reads the values back
// exactly.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/Network/RequestEncoder.h"
#include "app/Network/RequestRow.h"

namespace {

std::string decodeOnce(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    // Texts the platform cannot hold (invalid UTF-8) are outside the contract.
    if (nlohmann::json::parse("\"" + vomo::RequestEncoder::jsonEscape(value) + "\"", nullptr, false)
            .is_discarded()) {
        return 0;
    }
    vomo::RequestRow row{
        .selector = "fuzz:", .path = "fuzz", .keys = {{"starred", vomo::ValueKind::Starred}, {"plain"}}};
    std::string tail = vomo::RequestEncoder::queryTail(row, {value, value});
    std::string query = tail.substr(1);
    if (query.rfind("data=", 0) != 0 || query.find_first_of("&#+ ") != std::string::npos) {
        std::abort();
    }
    nlohmann::json parsed = nlohmann::json::parse(decodeOnce(query.substr(5)), nullptr, false);
    if (!parsed.is_object() || parsed.size() != 2 || !parsed["plain"].is_string() ||
        !parsed["starred"].is_string()) {
        std::abort();
    }
    if (parsed["plain"].get<std::string>() != value ||
        decodeOnce(parsed["starred"].get<std::string>()) != value) {
        std::abort();
    }
    return 0;
}
