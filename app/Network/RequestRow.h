#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vomo {

/// How one value of a request's data JSON is written.
enum class ValueKind {
    Text,     // a text argument, JSON-escaped; an absent one is written "(null)"
    Starred,  // a free text, percent-escaped once before it goes into the JSON text
    Float,    // a single-precision coordinate written with "%f"
    Long,     // an integer written with "%ld"
    Number,   // a double-precision number written as the platform prints numbers (form fields only)
};

/// One member of the data JSON: its key and how its value is written.
struct DataKey {
    std::string name = {};
    ValueKind kind = ValueKind::Text;
    /// A value the request always sends under this key (e.g. "callback" = "0"); takes no argument.
    std::string fixed = {};
};

enum class Verb { Get, PostForm };

/// Notes of a request row, combined with `|`.
enum Marker : unsigned {
    kNoMarker = 0,
    kDeviceCode = 1u << 0,        // the tail (or form) also carries "tavikCode" with the device code
    kNullGivesNothing = 1u << 1,  // an unwrapped reply "null" gives (nil, nil)
    kCancelReported = 1u << 2,    // a cancel reaches the completion as (nil, cancel error)
    kTailLogged = 1u << 3,        // the escaped tail is logged as "->params :" before the address
    kOwnEnding = 1u << 4,         // the path carries its own ending; ".ihtml?callback=0" is not added
};

/// Where the "->urlStr :" line of a request is written.
enum class UrlLine {
    OnSend,            // "<log name>->urlStr :<address>" just before sending
    None,              // not at all
    OnSendBlankArrow,  // "<log name> ->urlStr :<address>" just before sending
    OnReply,           // just before the reply text is logged; a failed request writes none
};

/// One request of the local-delivery back end, as declared in the request table: what the request layer
/// needs to form its address (or form) and to handle its reply.
struct RequestRow {
    /// The method's selector, e.g. "requestMerchantsByCity:latitude:longitude:pageNo:pageSize:completion:".
    std::string selector = {};
    /// Tells apart the rows of one selector that sends different requests by an argument (coupon
    /// activation: "distributeNo" or "couponsNo"); empty for every other request.
    std::string variant = {};
    Verb verb = Verb::Get;
    /// What follows the base address, without ".ihtml?callback=0" (unless the row has its own ending).
    std::string path = {};
    /// The members of the data JSON in order; empty when the request sends no "&data=" tail. Form posts
    /// list their form fields here; rows written out in code (`custom`) list the keys they send.
    std::vector<DataKey> keys = {};
    unsigned markers = kNoMarker;
    UrlLine urlLine = UrlLine::OnSend;
    /// The name the log lines begin with; empty means the selector up to its first colon.
    std::string logName = {};
    /// A tail or form that is written out in code rather than formed from `keys`.
    bool custom = false;

    bool has(Marker marker) const { return (markers & marker) != 0; }
    /// `logName`, or the selector up to its first colon.
    std::string effectiveLogName() const {
        return logName.empty() ? selector.substr(0, selector.find(':')) : logName;
    }
};

}  // namespace vomo
