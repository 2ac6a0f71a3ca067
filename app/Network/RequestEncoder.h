#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/Network/RequestRow.h"

namespace vomo {

/// One argument of a request method: a text (nil when absent), a single-precision coordinate, an integer
/// or a double-precision number. The argument at position i fills the data key at position i of the row
/// (keys with a fixed value take none).
using RequestArgument = std::variant<std::optional<std::string>, float, long, double>;

/// Forms what a request sends: the data JSON text, the escaped query tail and the address.
///
/// Values can neither break the JSON text nor change the query: a plain text value is JSON-escaped, a
/// starred value is percent-escaped once before it goes into the JSON text, and the characters & = + ? #
/// of every value are percent-escaped in the query, so the back end, which decodes the address once (and
/// starred values a second time), reads each value back exactly. Ordinary values (letters, digits, the
/// rest of the URL-safe characters) travel byte-identical to the plain rule.
class RequestEncoder {
  public:
    /// The platform's request escaping (`platform::foundation::percentEscape`), with & = + ? also escaped:
    /// safe for a value inside a query.
    static std::string escapeValue(std::string_view text);
    /// The text with quote, backslash and control characters escaped for a JSON string.
    static std::string jsonEscape(std::string_view text);

    /// Where a data JSON text goes.
    enum class Placement {
        Query,  // escaped, ready to stand in the address after "&data="
        Form,   // plain JSON text; the form encoding escapes it on the wire
    };
    /// The compact data JSON `{"k":"v",...}` of `keys` filled from `arguments` (same positions).
    /// `absentText` stands for a nil text argument.
    static std::string dataJson(const std::vector<DataKey>& keys,
                                const std::vector<RequestArgument>& arguments, Placement placement,
                                std::string_view absentText = "(null)");
    /// The escaped tail "&data=<json>" of a GET `row`, with "&tavikCode=<code>" after it when the row
    /// carries the device code. Empty for a row without data keys and for a form post.
    static std::string queryTail(const RequestRow& row, const std::vector<RequestArgument>& arguments,
                                 std::string_view deviceCode = {});
    /// The form fields of a form-post `row` filled from `arguments`: texts as they are (nil as empty text),
    /// starred texts escaped once with `escapeValue`, numbers by `formatNumber`, fixed values as fixed.
    static std::vector<std::pair<std::string, std::string>> formFields(
        const RequestRow& row, const std::vector<RequestArgument>& arguments);
    /// base + path + ".ihtml?callback=0" (unless the row has its own ending) + the tail, as they stand.
    static std::string address(const std::string& base, const RequestRow& row, std::string_view escapedTail);
};

}  // namespace vomo
