#pragma once

#include <string>
#include <vector>

namespace vomo {

/// How one query pair (or form field) of a mall request takes its value.
enum class MallValue {
    Text,          // the argument as it is; nil is written "(null)"
    Escaped,       // the argument escaped once
    EscapedTwice,  // the argument escaped, and the result escaped again
    Number,        // a whole-number argument in decimal
    Fixed,         // the row's own value; takes no argument
};

struct MallQueryKey {
    std::string name = {};
    MallValue kind = MallValue::Text;
    std::string fixed = {};
    /// The row's path already ends with "&name=": the value alone follows it.
    bool endsPath = false;
    /// An absent text goes as empty text rather than "(null)" (before any escaping).
    bool nilIsEmpty = false;
    /// The pair is left out when the argument of the key named here (this key's own name included) is
    /// the text `leftOutWhenText`; empty: always sent.
    std::string leftOutWhenKey = {};
    std::string leftOutWhenText = {};
};

/// What a reply must hold to pass.
enum class MallTest {
    Result,       // `result` read as a boolean
    Code200,      // `code` equal, as text, to "200"
    CodePresent,  // any `code`
    None,         // nothing: every reply passes
};

/// The order and meaning of a completion's arguments (their types are in app/Network/MallCompletions.h).
enum class MallShape {
    ReplyError,
    RecordsError,
    ErrorReply,
    RecordsErrorReply,
    ReplyRecordsError,
    RecordsPartError,
    Cart
};

/// How the records of a passed reply are found.
enum class MallRecordsFrom {
    None,
    Array,       // one record per element of the array at `recordsPath` (absent: an empty list)
    Dictionary,  // one record from the dictionary at `recordsPath`, even when it is absent
};

/// The address a request goes to.
enum class MallHost {
    Mall,    // the mall back end's base address
    SignOn,  // the sign-on pages' host
};

/// The log lines a request writes, combined with `|`.
enum MallLogLine : unsigned {
    kMallLogUrl = 1u << 0,              // "<label>->urlStr :" before sending
    kMallLogResponse = 1u << 1,         // "<label>->responseStr :" with the reply text
    kMallLogResult = 1u << 2,           // "<label>->resultDic :" with the parsed reply, before the test
    kMallLogResultAfterTest = 1u << 3,  // the same line once more when the test passed
    kMallLogRecords = 1u << 4,          // "<label>-><listName> :" with the records
    kMallLogHeaders = 1u << 5,  // the reply's header fields, after the reply text (`headersLogPrefix`)
    kMallLogDefault = kMallLogUrl | kMallLogResponse | kMallLogResult | kMallLogRecords,
};

/// One request of the mall back end as its row declares it: where it goes, what it sends, how its reply is
/// tested, which records it builds and which completion shape it reports through.
struct MallRequestRow {
    /// The full method name, as "requestImagePathCompletion:".
    std::string method = {};
    MallHost host = MallHost::Mall;
    /// What follows the base address, exactly, with "?jsonpCallback=0" and any fixed pairs.
    std::string path = {};
    /// The query pairs in order (the form fields of a form post).
    std::vector<MallQueryKey> query = {};
    bool formPost = false;
    MallTest test = MallTest::Result;
    MallRecordsFrom recordsFrom = MallRecordsFrom::None;
    /// Dotted key path of the records' array or dictionary, as "productSearchResult.docs".
    std::string recordsPath = {};
    /// The name of the records in the log line.
    std::string listName = {};
    /// The dictionary of the reply that a (records, part, error) request passes on a passed test.
    std::string partKey = {};
    MallShape shape = MallShape::ReplyError;
    /// A failed test shows the "温馨提示" alert with the reply's `message`.
    bool alert = false;
    /// An unwrapped reply "null" ends the request with the parse-failure arguments and no error.
    bool nullIsNothing = false;
    /// Only "text/html" replies count; any other content type is a transport failure (this request alone).
    bool htmlOnly = false;
    /// Every argument must be given: a nil one leaves no valid request, and the request fails unsent as a
    /// transport failure (a form cannot carry a nil value).
    bool valuesRequired = false;
    unsigned logLines = kMallLogDefault;
    /// The label of the log lines; empty: the method name up to its first colon.
    std::string logLabel = {};
    /// The label of the "urlStr" line where it differs from the others' (empty: the same).
    std::string urlLogLabel = {};
    /// What goes before the reply text on the "responseStr" line (empty: "<label>->responseStr :").
    std::string responseLogPrefix = {};
    /// What goes before the reply's header fields on their line (with `kMallLogHeaders`).
    std::string headersLogPrefix = {};

    std::string label() const { return logLabel.empty() ? method.substr(0, method.find(':')) : logLabel; }
    std::string urlLabel() const { return urlLogLabel.empty() ? label() : urlLogLabel; }
    std::string responsePrefix() const {
        return responseLogPrefix.empty() ? label() + "->responseStr :" : responseLogPrefix;
    }
    bool logs(MallLogLine line) const { return (logLines & line) != 0; }
};

}  // namespace vomo
