#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Mall/MallRequestFrame.h"
#include "app/Network/MallCompletions.h"

namespace vomo {
class RequestManager;
}

namespace vomo::tools {

/// What a mall request's completion printed for the driver's `mall` command, and whether it came.
struct MallPrintout {
    std::vector<std::string> lines;
    bool done = false;

    void reply(const char* name, const nlohmann::json& value) {
        lines.push_back(
            std::string(name) + " " +
            (value.is_null() ? "nil" : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    }
    void error(const MallError& error) {
        lines.push_back(error ? "error " + std::to_string(error->code) + " " + error->description
                              : "error nil");
    }
    /// The count, then one line per record that describes itself (a dictionary as its compact JSON).
    template <typename Record>
    void records(const char* name, const MallRecords<Record>& list) {
        if (!list) {
            lines.push_back(std::string(name) + " nil");
            return;
        }
        lines.push_back(std::string(name) + " " + std::to_string(list->size()));
        if constexpr (std::is_same_v<Record, nlohmann::json>) {
            for (const Record& record : *list)
                reply("", record);
        } else if constexpr (requires(const Record& record) { record.description(); }) {
            for (const Record& record : *list)
                lines.push_back(record.description());
        } else if constexpr (requires(const Record& record) { record->description(); }) {
            for (const Record& record : *list)
                lines.push_back(record->description());
        }
    }
};

/// A text argument (nil when left out).
inline std::optional<std::string> argText(const MallArgument& argument) {
    const auto* value = std::get_if<std::optional<std::string>>(&argument);
    return value != nullptr ? *value : std::nullopt;
}

/// A whole-number argument; 0 when left out.
inline long argNumber(const MallArgument& argument) {
    const auto* value = std::get_if<long>(&argument);
    return value != nullptr ? *value : 0;
}

/// How the driver calls one mall request: the arguments in the order of its row's query keys.
using MallSend =
    std::function<void(RequestManager&, const std::vector<MallArgument>&, std::shared_ptr<MallPrintout>)>;

}  // namespace vomo::tools
