#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/JsonView.h"

namespace platform::foundation {
class JsonDocument;
}

namespace vomo {

/// The success path of a back-end reply: logs the reply text, strips the JSONP wrapper "0(" ... ")",
/// parses the JSON and tells what the completion gets. It never throws and never judges the envelope's
/// "code": any JSON object is handed on.
class ReplyDecoder {
  public:
    /// What the completion of a successful transfer gets.
    struct Outcome {
        /// A JSON object, or null for "nothing".
        std::shared_ptr<const nlohmann::json> reply;
        std::optional<platform::foundation::Error> error;
    };

    /// `text` is the decoded reply text (nullopt: no body, or bytes that did not decode). `markers` are the
    /// request row's; only "null gives nothing" changes the reading. Logs "<logName>->responseStr :", then
    /// either "<logName>->resultDic :" or "json解析失败：".
    ///
    /// No text gives nothing and no error. A text shorter than the wrapper, one that does not parse, and one
    /// whose top level is not a JSON object are parse failures. An unwrapped "null" gives nothing and no
    /// error when the row says so.
    static Outcome decode(const std::optional<std::string>& text, unsigned markers, std::string_view logName);

    /// What a completion that reads the reply through a view gets.
    struct DocumentOutcome {
        /// Holds the parsed reply (a JSON object), or null for "nothing".
        std::shared_ptr<const platform::foundation::JsonDocument> document;
        std::optional<platform::foundation::Error> error;
        /// The reply, absent for "nothing"; valid while `document` lives.
        platform::foundation::JsonView reply() const;
    };

    /// As `decode`, with the same outcomes, error texts and log lines, parsed by the faster parser where it
    /// takes the reply; a reply it refuses goes through nlohmann's parse as `decode` does. While a log
    /// listens, the "->resultDic :" line is the dump of the tree nlohmann would have built.
    static DocumentOutcome decodeDocument(const std::optional<std::string>& text, unsigned markers,
                                          std::string_view logName);

    /// The text without its first two and its last character (UTF-8 characters, not bytes); empty when the
    /// text has fewer than three.
    static std::string unwrap(std::string_view text);

    /// The error a reply that does not parse is reported with.
    static platform::foundation::Error parseError();

    /// Parses `json` into `into` as nlohmann's parse does, but fails (false, `into` left null) at the first
    /// container nested deeper than `kMaxDepth`, before a tree of any depth is built, and on any text that
    /// does not parse. Never throws.
    static bool parseBounded(std::string_view json, nlohmann::json& into);

    /// The deepest nesting of JSON containers accepted; deeper replies are parse failures.
    static constexpr int kMaxDepth = 512;
};

}  // namespace vomo
