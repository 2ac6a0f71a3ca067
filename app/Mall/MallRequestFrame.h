#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/Mall/MallRequestRow.h"
#include "app/Network/MallCompletions.h"

namespace platform::net {
class HttpClient;
struct HttpRequest;
}  // namespace platform::net

namespace vomo {

/// One argument of a mall request: a text (nil when absent) or a whole number. The arguments fill the
/// row's query keys in order; fixed keys take none.
using MallArgument = std::variant<std::optional<std::string>, long>;

/// What a mall request's reply came to, before a completion shape turns it into arguments.
struct MallReply {
    enum class Outcome {
        NoText,        // the reply gave no text
        ParseFailure,  // the text could not be unwrapped or read (an unwrapped "null" on a row that says so)
        Passed,        // the reply passed the row's test
        Failed,        // it did not
        Transport,     // the request failed, not by a cancel
    };
    Outcome outcome = Outcome::NoText;
    /// The parsed reply when it is an object (Passed and Failed); null otherwise.
    std::shared_ptr<const nlohmann::json> reply;
    /// The reader's error (ParseFailure, except for "null"), the request's (Transport); nothing otherwise.
    MallError error;
};

/// The common part of every mall request: forms the address (or form) from the row and the arguments,
/// logs, sends it on a `RequestManager`'s HTTP client, and reads the reply: unwraps the "0(...);" text,
/// parses it, tests it, shows the alert of a row that asks for it, and hands the outcome on.
///
/// The handler runs at most once, on the main loop; not at all after a cancel (the client's `cancel`, or
/// the client going away). It holds nothing of the manager.
class MallRequestFrame {
  public:
    using Handler = std::function<void(const MallReply& reply)>;

    /// One escaping pass: the platform's request escaping with & = + ? # escaped too, so that a value can
    /// neither end its pair nor start another.
    static std::string escape(std::string_view text);
    /// The value of `argument` as the key's kind writes it into the address (or form).
    static std::string valueText(const MallQueryKey& key, const MallArgument* argument);
    /// The base the row's path follows: the mall base address, or the sign-on host without its last slash.
    static std::string base(const MallRequestRow& row);
    /// The request the row and arguments make, as it will be sent (the address of a form post carries no
    /// query pairs; its fields are in the form).
    static platform::net::HttpRequest request(const MallRequestRow& row,
                                              const std::vector<MallArgument>& arguments);

    /// Forms, logs and sends the request; `handler` gets its outcome.
    static void send(platform::net::HttpClient& client, const MallRequestRow& row,
                     const std::vector<MallArgument>& arguments, Handler handler);

    /// The reply handling after a transfer that worked: `text` is the reply's text (nothing: none).
    /// `headers`, when given, are the reply's header fields for a row that logs them.
    static MallReply read(const MallRequestRow& row, const std::optional<std::string>& text,
                          const std::vector<std::pair<std::string, std::string>>* headers = nullptr);
    /// The JSON text inside the reply's wrapper: without its first two and last two characters; nothing
    /// when the text has fewer than four.
    static std::optional<std::string_view> unwrap(std::string_view text);
    /// Whether a parsed reply passes `test`. Anything but an object fails every test.
    static bool passes(MallTest test, const nlohmann::json& reply);
    /// The JSON value at a dotted key path of `reply` ("a.b"); absent when any step is missing.
    static const nlohmann::json& valueAtPath(const nlohmann::json& reply, std::string_view path);
};

}  // namespace vomo
