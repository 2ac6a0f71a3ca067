/*
 * Turns a MallRequestRow and a caller's positional arguments into an HttpRequest, sends it through
 * HttpClient, and reads the reply text into a MallReply for the row's handler. `send` calls
 * `request` to build the address or form. On a response it calls `read`, which strips two wrapper
 * characters from each end with `unwrap`, parses the JSON, applies the row's test through `passes`
 * and sets the outcome. A cancelled request reaches no handler, and other client errors become
 * Outcome::Transport. Each row's `logLines` bits decide which log lines appear.
 */
#include "app/Mall/MallRequestFrame.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"
#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestEncoder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"
#include "platform/ui/AlertView.h"

namespace vomo {

namespace foundation = platform::foundation;
using foundation::Error;
using foundation::logLine;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

// True for UTF-8 continuation bytes (10xxxxxx), which belong to the character started before them.
bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string mallErrorText(const Error& error) {
    return "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"" +
           error.description + "\"";
}

// Logs only when an error is given; the 'null' reply case passes none and writes nothing.
MallReply mallParseFailure(std::optional<Error> error) {
    if (error) {
        logLine("json解析失败：" + mallErrorText(*error));
    }
    MallReply reply;
    reply.outcome = MallReply::Outcome::ParseFailure;
    reply.error = std::move(error);
    return reply;
}

}  // namespace

std::string MallRequestFrame::escape(std::string_view text) {
    // The platform's escaping already takes '#'; the local requests' value escaping adds & = + ?.
    return RequestEncoder::escapeValue(text);
}

// Fixed keys return their fixed text unescaped. Otherwise a missing argument or a nil text gives
// '(null)', or '' with `nilIsEmpty`, and a long gives its decimal digits, for example 42 gives
// '42'. The text is then escaped as the key's kind requires.
std::string MallRequestFrame::valueText(const MallQueryKey& key, const MallArgument* argument) {
    if (key.kind == MallValue::Fixed) {
        return key.fixed;
    }
    std::string text = key.nilIsEmpty ? "" : "(null)";
    if (argument != nullptr) {
        if (const auto* number = std::get_if<long>(argument)) {
            text = std::to_string(*number);
        } else if (const auto& value = std::get<std::optional<std::string>>(*argument)) {
            text = *value;
        }
    }
    if (key.kind == MallValue::Escaped) {
        return escape(text);
    }
    if (key.kind == MallValue::EscapedTwice) {
        return escape(escape(text));
    }
    return text;
}

std::string MallRequestFrame::base(const MallRequestRow& row) {
    if (row.host == MallHost::SignOn) {
        std::string host = AppConfig::ssoBaseUrl();
        host.pop_back();  // the path brings its own slash
        return host;
    }
    return AppConfig::mallBaseUrl();
}

HttpRequest MallRequestFrame::request(const MallRequestRow& row, const std::vector<MallArgument>& arguments) {
    HttpRequest request;
    request.url = base(row) + row.path;
    // Each key's argument, in order; fixed keys take none.
    std::vector<const MallArgument*> keyArguments;
    // `next` counts only non-fixed keys, so key and argument positions can differ. Query {orders,
    // channelId Fixed} with arguments {"A"} binds orders to "A" and channelId to nullptr. Surplus
    // arguments are ignored, and keys left without an argument get nullptr.
    std::size_t next = 0;
    for (const MallQueryKey& key : row.query) {
        const MallArgument* argument = nullptr;
        if (key.kind != MallValue::Fixed) {
            argument = next < arguments.size() ? &arguments[next] : nullptr;
            ++next;
        }
        keyArguments.push_back(argument);
    }
    // A key is left out only when the first query key named `leftOutWhenKey` has a text argument
    // equal to `leftOutWhenText`. A long, a nil text or a missing argument never matches, so in
    // those cases the key is sent.
    auto leftOut = [&row, &keyArguments](const MallQueryKey& key) {
        if (key.leftOutWhenKey.empty()) {
            return false;
        }
        for (std::size_t i = 0; i < row.query.size(); ++i) {
            if (row.query[i].name == key.leftOutWhenKey && keyArguments[i] != nullptr) {
                const auto* text = std::get_if<std::optional<std::string>>(keyArguments[i]);
                return text != nullptr && *text == key.leftOutWhenText;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < row.query.size(); ++i) {
        const MallQueryKey& key = row.query[i];
        if (leftOut(key)) {
            continue;
        }
        std::string value = valueText(key, keyArguments[i]);
        // Form rows collect name and value pairs and leave the address alone. `endsPath` appends
        // the bare value to the path. Other keys add '&name=value', which fits paths that already
        // carry '?jsonpCallback=0'.
        if (row.formPost) {
            request.form.emplace_back(key.name, std::move(value));
        } else if (key.endsPath) {
            request.url += value;
        } else {
            request.url += "&" + key.name + "=" + value;
        }
    }
    if (row.formPost) {
        request.method = "POST";
    }
    if (row.htmlOnly) {
        request.acceptableContentTypes = std::vector<std::string>{"text/html"};
    }
    return request;
}

// The callback captures a copy of the row, so the caller's row need not outlive the request. The
// address is logged before the required-values check can clear it.
void MallRequestFrame::send(HttpClient& client, const MallRequestRow& row,
                            const std::vector<MallArgument>& arguments, Handler handler) {
    HttpRequest formed = request(row, arguments);
    if (row.logs(kMallLogUrl)) {
        logLine(row.urlLabel() + "->urlStr :" + formed.url);
    }
    if (row.valuesRequired) {
        // A missing value has no place in the form: the request goes nowhere and the client reports the
        // address it cannot send to, through the same path as any other transport failure.
        std::size_t given = 0;
        for (const MallQueryKey& key : row.query) {
            if (key.kind == MallValue::Fixed) {
                continue;
            }
            // A long argument never counts as missing; a nil text or running out of arguments
            // does.
            const bool missing = given >= arguments.size() ||
                                 (std::holds_alternative<std::optional<std::string>>(arguments[given]) &&
                                  !std::get<std::optional<std::string>>(arguments[given]));
            ++given;
            if (missing) {
                formed.url.clear();
                formed.form.clear();
                break;
            }
        }
    }
    // A value that makes the address invalid (a space in a value sent as it is) fails in the client before
    // anything is sent, as a transport failure.
    client.send(std::move(formed), [row, handler = std::move(handler)](const HttpResponse& response,
                                                                       const std::optional<Error>& error) {
        if (error) {
            // A cancellation is dropped without calling the handler.
            if (error->code == platform::net::kUrlErrorCancelled) {
                return;
            }
            MallReply failed;
            failed.outcome = MallReply::Outcome::Transport;
            failed.error = error;
            if (handler) {
                handler(failed);
            }
            return;
        }
        // The headers are passed so that `read` can log them. A response without text reaches the
        // handler as a default MallReply.
        MallReply reply = read(row, response.text, &response.headers);
        if (handler) {
            handler(reply);
        }
    });
}

// Drops two characters from each end, counting a multi-byte UTF-8 character as one: 'ab{}cd' gives
// '{}'. A text of three characters or fewer gives nullopt, and one of four gives an empty view.
std::optional<std::string_view> MallRequestFrame::unwrap(std::string_view text) {
    // Characters, not bytes: a wrapper is two characters on either side whatever they are.
    std::size_t begin = 0;
    for (int n = 0; n < 2; ++n) {
        if (begin >= text.size()) {
            return std::nullopt;
        }
        ++begin;
        while (begin < text.size() && isUtf8Continuation(text[begin])) {
            ++begin;
        }
    }
    std::size_t end = text.size();
    // Each step moves back to the lead byte of the previous character, so `end` finishes at the
    // start of the second-to-last character.
    for (int n = 0; n < 2; ++n) {
        if (end <= begin) {
            return std::nullopt;
        }
        --end;
        while (end > begin && isUtf8Continuation(text[end])) {
            --end;
        }
    }
    if (end < begin) {
        return std::nullopt;
    }
    return text.substr(begin, end - begin);
}

// Follows a dotted path one key at a time: 'pageData.rows' reads 'pageData', then 'rows' within
// it. A path without a dot is a single key lookup.
const nlohmann::json& MallRequestFrame::valueAtPath(const nlohmann::json& reply, std::string_view path) {
    const nlohmann::json* value = &reply;
    while (true) {
        const auto dot = path.find('.');
        value = &foundation::valueForKey(*value, path.substr(0, dot));
        if (dot == std::string_view::npos) {
            return *value;
        }
        path.remove_prefix(dot + 1);
    }
}

// A reply that is not a dictionary fails every test, MallTest::None included.
bool MallRequestFrame::passes(MallTest test, const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    switch (test) {
        case MallTest::Result:
            return foundation::boolForKey(reply, "result");
        case MallTest::Code200: {
            const nlohmann::json& code = foundation::valueForKey(reply, "code");
            // A number is compared as its text; anything else is not a code.
            return (code.is_string() || code.is_number()) && foundation::description(code) == "200";
        }
        case MallTest::CodePresent:
            return foundation::hasKey(reply, "code");
        case MallTest::None:
            return true;
    }
    return false;
}

MallReply MallRequestFrame::read(const MallRequestRow& row, const std::optional<std::string>& text,
                                 const std::vector<std::pair<std::string, std::string>>* headers) {
    // With no text, the result is a default MallReply: nothing is parsed or logged.
    if (!text) {
        return MallReply{};
    }
    const std::string label = row.label();
    if (row.logs(kMallLogResponse)) {
        logLine(row.responsePrefix() + *text);
    }
    if (row.logs(kMallLogHeaders) && headers != nullptr && foundation::logWanted()) {
        nlohmann::json fields = nlohmann::json::object();
        // The headers go into a JSON object, so a repeated header name logs only its last value.
        for (const auto& [name, value] : *headers) {
            fields[name] = value;
        }
        logLine(row.headersLogPrefix + foundation::description(fields));
    }
    const std::optional<std::string_view> json = unwrap(*text);
    if (!json) {
        return mallParseFailure(ReplyDecoder::parseError());
    }
    // With `nullIsNothing`, a bare 'null' body becomes ParseFailure with no error and no parse log
    // line.
    if (row.nullIsNothing && *json == "null") {
        return mallParseFailure(std::nullopt);
    }
    auto parsed = std::make_shared<nlohmann::json>();
    if (!ReplyDecoder::parseBounded(*json, *parsed)) {
        return mallParseFailure(ReplyDecoder::parseError());
    }
    // This result line is written before the test, so it appears for failed replies too; the
    // after-test line appears only for passed ones.
    if (row.logs(kMallLogResult) && foundation::logWanted()) {
        logLine(label + "->resultDic :" + foundation::description(*parsed));
    }
    MallReply reply;
    // A value other than an object (null, a number, a list) fails every test and is passed on as nil: a
    // caller reads a dictionary.
    reply.reply = parsed->is_object() ? parsed : std::make_shared<nlohmann::json>();
    if (!passes(row.test, *parsed)) {
        reply.outcome = MallReply::Outcome::Failed;
        // With `alert`, a failed reply shows an alert whose text comes from the 'message' key of
        // the dictionary passed on.
        if (row.alert) {
            platform::ui::AlertView::create("温馨提示", foundation::stringForKey(*reply.reply, "message"), {},
                                            "确定")
                ->show();
        }
        return reply;
    }
    reply.outcome = MallReply::Outcome::Passed;
    if (row.logs(kMallLogResultAfterTest) && foundation::logWanted()) {
        logLine(label + "->resultDic :" + foundation::description(*parsed));
    }
    return reply;
}

}  // namespace vomo
