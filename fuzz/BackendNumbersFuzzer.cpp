// Sends the sample back end, in this process, requests of every route that reads a whole number (a page, a
// page size, a quantity) or a decimal (a place), holding whatever the input gives in those fields. The back
// end must answer each in JSONP and never crash (the sanitizers stop the run on an overflow); a number out
// of its range must be refused with status 400 and a message naming it, and nothing else may be.
//
// Input: the first byte picks the route; the rest, split at line feeds, fills the route's number fields in
// order. A text starting with '#' goes into a local request's data as the JSON value it spells.
#include <httplib.h>
#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/PercentCoding.h"

namespace {

using nlohmann::json;

// How a route carries its fields: Mall as query pairs after jsonpCallback=0, Query as one
// percent-encoded JSON object in the data parameter, Form as a POST form. The half also picks the
// reply's message key and how many characters follow the JSON in the JSONP frame.
enum class Half { Mall, Query, Form };
// The kind decides how take reads a value and how beyond bounds it; pages and sizes may be left
// out, while quantities and decimals must be given.
enum class Number { Page, Size, Quantity, Decimal };

// One number field of a route, built only through page, size, quantity and decimal below, which
// set size and fallback to fit the kind.
struct Field {
    const char* key;
    Number kind;
    /// A page's rows when the request does not say (its own size), a size's bound, a size's fallback.
    std::int64_t size = 0;
    std::int64_t fallback = 10;
};

// mallRest is appended verbatim after the callback pair, so it is empty or starts with '&'; fields
// seeds the JSON of Query and Form routes. numbers is both the order the input's lines fill and
// the order the checks read, so a size field must precede the page that depends on it.
struct Route {
    const char* path;
    Half half;
    /// The other fields: query pairs of a mall request, else the data or form fields.
    std::string mallRest;
    json fields;
    std::vector<Field> numbers;
};

// With ownSize 0 the page takes its rows from the last size accepted before it, or 10 when there
// is none; a nonzero ownSize fixes the rows regardless.
Field page(const char* key, std::int64_t ownSize = 0) {
    return {key, Number::Page, ownSize};
}
// most is the inclusive upper bound, and fallback is the value assumed when the field is missing
// or empty; searchOutlets passes 1000 for both.
Field size(const char* key, std::int64_t most = 100, std::int64_t fallback = 10) {
    return {key, Number::Size, most, fallback};
}
Field quantity(const char* key) {
    return {key, Number::Quantity};
}
Field decimal(const char* key) {
    return {key, Number::Decimal};
}

// Built once on first use; inputs pick entries by index modulo the count, so reordering or adding
// routes changes which route each saved input reaches.
const std::vector<Route>& routes() {
    static const std::vector<Route> all = {
        {"mall/commodity/mobileSearchCommodity.ihtml", Half::Mall, "&queryWord=x", {}, {page("page", 10)}},
        {"mall/commodity/mobileSearchCommoByOrder.ihtml",
         Half::Mall,
         "&queryWord=x&prodSortField=price",
         {},
         {page("page", 10)}},
        {"mall/commodity/mobileSearchCommoByAttr.ihtml",
         Half::Mall,
         "&oprtCatNo=CAT0101",
         {},
         {page("page", 10)}},
        {"index/recommend.ihtml", Half::Mall, "", {}, {size("pageSize"), page("pageNo")}},
        {"mall/commodity/mobileGetComments.ihtml",
         Half::Mall,
         "&commoNo=C1001&state=0",
         {},
         {page("pageNo", 10)}},
        {"mall/member/mobileMyCollect.ihtml", Half::Mall, "", {}, {page("pageNo", 10)}},
        {"mall/myCoupons/mobileQueryCoupones.ihtml", Half::Mall, "&menuIndex=1", {}, {page("pageNo", 10)}},
        {"mall/myorder/mobileSearchtradorder.ihtml", Half::Mall, "&orderStatue=0", {}, {page("pageNo", 10)}},
        {"mall/CommodityList/api/searchShopProduct.ihtml",
         Half::Mall,
         "&shopId=MS01&keyWord=&catNo=&sortKey=default",
         {},
         {size("pageSize"), page("pageNo")}},
        {"mall/ShopList/api/shopList.ihtml",
         Half::Mall,
         "&provinceCode=460000&provinceName=x",
         {},
         {size("pageSize"), page("pageNo")}},
        {"mall/cart/mobileAddProdToCart.ihtml",
         Half::Mall,
         "&prodNo=P100201&sellType=1",
         {},
         {quantity("num")}},
        {"mall/cart/mobileUpdateCartProd.ihtml",
         Half::Mall,
         "&checkProds=P100201&prodNo=P100201",
         {},
         {quantity("num")}},
        {"mall/order/trade/mobileBuyNow.ihtml", Half::Mall, "&prodNo=P100201", {}, {quantity("num")}},

        {"dezi/order/trade/queryOrder", Half::Query, "", {{"orderState", ""}}, {size("size"), page("page")}},
        {"dezi/order/refundprod/queryRejectedRecord",
         Half::Query,
         "",
         {{"operateType", ""}},
         {size("size"), page("page")}},
        {"panomall/coupon/searchCouponV2",
         Half::Query,
         "",
         {{"couponsState", "0"}},
         {size("size"), page("page")}},
        {"xn/record/getRecord", Half::Query, "", json::object(), {size("pageSize"), page("pageNo")}},
        {"dezi/outlet/coupons/findCouponsByOutlet",
         Half::Form,
         "",
         json::object(),
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/outlet/coupons/queryOutletByCouponsNo",
         Half::Form,
         "",
         {{"couponsNo", "CP0010"}},
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/getIndexPagePromotionData",
         Half::Query,
         "",
         json::object(),
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/getBannerSearchData",
         Half::Query,
         "",
         {{"keyword", "x"}},
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/toPreferentialPromotionPage",
         Half::Query,
         "",
         {{"promotionId", "PR02"}},
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/toChannelOutletPage",
         Half::Query,
         "",
         {{"channelId", "CH01"}},
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/secKill",
         Half::Query,
         "",
         json::object(),
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/toPurchaseLimitCommodityPage",
         Half::Query,
         "",
         json::object(),
         {decimal("latitude"), decimal("longitude"), size("pageSize"), page("pageNo")}},
        {"dezi/app/index_page/toPurchaseLimitOutletPage",
         Half::Query,
         "",
         {{"shopId", "1001"}},
         {size("pageSize"), page("pageNo")}},
        {"dezi/panoinfo/searchOutlets",
         Half::Query,
         "",
         {{"cityName", "%E6%B5%B7%E5%8F%A3%E5%B8%82"}},
         {decimal("latitude"), decimal("longitude"), size("pageSize", 1000, 1000), page("pageNo")}},
        {"deziMall/outlet/index/shopHomeFloor",
         Half::Query,
         "",
         {{"outletId", "1001"}},
         {size("pageSize"), page("pageNo")}},
        {"deziMall/outlet/index/shopActivityProductList",
         Half::Query,
         "",
         {{"shopId", "1001"}},
         {size("pageSize"), page("pageNo")}},
        {"mall/panocommodity/searchShopProduct",
         Half::Query,
         "",
         {{"outletId", "1001"}},
         {size("recsPerPage"), page("pageNo")}},
        {"dezi/cart2/addprotocart",
         Half::Query,
         "",
         {{"proNo", "P100101"}, {"picUrl", ""}, {"sellType", "1"}},
         {quantity("num")}},
        {"dezi/cart2/updatecartprodByNew",
         Half::Query,
         "",
         {{"checkprods", ""}, {"proNo", "P100101"}, {"outlet", "1001"}},
         {quantity("num")}},
        {"dezi/cart2/myAllcart", Half::Query, "", json::object(), {decimal("lat"), decimal("lng")}},
    };
    return all;
}

/// How the back end must take a field's value.
enum class Reading {
    Fallback,    // missing or empty where the field is optional
    Whole,       // a whole number within 64 bits
    Fine,        // a decimal that reads
    Bad,         // a problem other than the range: missing where required, wrong type, not a number
    OutOfRange,  // a whole number beyond 64 bits
};

// value means something only for Whole, and for Fallback once the caller fills it in; every other
// reading leaves it 0.
struct Taken {
    Reading reading = Reading::Bad;
    std::int64_t value = 0;
};

// Reads a text as the back end must read a whole number: an optional sign, then decimal digits
// only. So "+7" and "007" give 7, while " 7", "7.0", "1e3" and a lone "-" are Bad.
Taken wholeText(const std::string& s, bool optional) {
    if (s.empty())
        return {optional ? Reading::Fallback : Reading::Bad};
    const std::size_t sign = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (s.size() == sign || s.find_first_not_of("0123456789", sign) != std::string::npos)
        return {Reading::Bad};
    // errno is cleared first because strtoll only sets it on failure; a digit string beyond 64
    // bits, such as 9223372036854775808, sets ERANGE and is reported as OutOfRange instead of as
    // the clamped value.
    errno = 0;
    const long long n = std::strtoll(s.c_str(), nullptr, 10);
    return errno == ERANGE ? Taken{Reading::OutOfRange} : Taken{Reading::Whole, n};
}

// A decimal must be consumed entirely by strtod and be finite: "1.5x", "inf", "nan" and "1e999"
// are Bad, and so is the empty text, since decimals are required.
Taken decimalText(const std::string& s) {
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(s.c_str(), &end);
    const bool fine = !s.empty() && end == s.c_str() + s.size() && errno != ERANGE && std::isfinite(d);
    return {fine ? Reading::Fine : Reading::Bad};
}

Taken take(const Field& field, const json& value) {
    // Only pages and sizes may be absent; a missing quantity or decimal, or a JSON null given as
    // "#null", counts as Bad.
    const bool optional = field.kind == Number::Page || field.kind == Number::Size;
    if (value.is_null())
        return {optional ? Reading::Fallback : Reading::Bad};
    if (field.kind == Number::Decimal) {
        if (value.is_number())
            return {Reading::Fine};
        if (value.is_string())
            return decimalText(value.get<std::string>());
        return {Reading::Bad};
    }
    // nlohmann parses integers above the int64 maximum as unsigned, so "#12345678901234567890"
    // lands here as OutOfRange. This test must precede the integer branch, which would read the
    // value as int64.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return {Reading::OutOfRange};
    if (value.is_number_integer())
        return {Reading::Whole, value.get<std::int64_t>()};
    if (value.is_string())
        return wholeText(value.get<std::string>(), optional);
    // A JSON float is re-read through its dump, which nlohmann always writes with a '.' or an
    // exponent (2.0 dumps as "2.0"), so the digit check turns every float into Bad.
    if (value.is_number_float())
        return wholeText(value.dump(), false);
    return {Reading::Bad};
}

/// Whether the field's whole number lies outside its range; `pageSize` is the rows of a page.
bool beyond(const Field& field, std::int64_t value, std::int64_t pageSize) {
    switch (field.kind) {
        case Number::Page:
            // The page is beyond when its offset (value - 1) * pageSize would not fit in int64;
            // dividing instead of multiplying keeps the test itself from overflowing. With 10
            // rows, the largest page allowed is 922337203685477581.
            return value < 1 || value - 1 > std::numeric_limits<std::int64_t>::max() / pageSize;
        case Number::Size:
            return value < 1 || value > field.size;
        case Number::Quantity:
            // Quantities are bounded only by int32, so zero and negative counts count as in range.
            return value < std::numeric_limits<std::int32_t>::min() ||
                   value > std::numeric_limits<std::int32_t>::max();
        case Number::Decimal:
            return false;
    }
    return false;
}

// nlohmann's dump throws type_error on a string that is not valid UTF-8, and that throw serves as
// the check; the built json is discarded.
bool validUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

constexpr std::size_t kLongestInput = 256;

// Lives from LLVMFuzzerInitialize until the exit handler; cookie keeps only the name=value part of
// the login's Set-Cookie.
struct Backend {
    std::filesystem::path folder;
    std::unique_ptr<vomo::tools::BackendServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string cookie;
};

Backend* backend = nullptr;

// Registered with atexit. The client is reset before the server it connects to, and remove_all
// takes an error code so a failed removal at exit does not throw.
void stopBackend() {
    if (!backend)
        return;
    backend->client.reset();
    backend->server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(backend->folder, ignored);
    delete backend;
    backend = nullptr;
}

/// The request of `route` with `values` in its number fields, on the member's session.
httplib::Result send(const Route& route, const json& values) {
    // Every route sends the session cookie. The Mall branch needs every value to be a string,
    // which holds because only Query routes turn '#' texts into other JSON.
    httplib::Headers headers{{"Cookie", backend->cookie}};
    if (route.half == Half::Mall) {
        std::string target = "/" + std::string(route.path) + "?jsonpCallback=0" + route.mallRest;
        for (const auto& [key, value] : values.items())
            target += "&" + key + "=" + vomo::tools::PercentCoding::encode(value.get<std::string>());
        return backend->client->Get(target, headers);
    }
    // update lets the fuzzed values replace same-named defaults of the route; the merged object is
    // dumped and percent-encoded as one data parameter.
    json fields = route.fields;
    fields.update(values);
    if (route.half == Half::Query)
        return backend->client->Get("/" + std::string(route.path) + ".ihtml?callback=0&data=" +
                                        vomo::tools::PercentCoding::encode(fields.dump()),
                                    headers);
    // Form fields, defaults included, are read as strings, which the Form routes' defaults and the
    // plain-text values both are.
    httplib::Params form;
    for (const auto& [key, value] : fields.items())
        form.emplace(key, value.get<std::string>());
    return backend->client->Post("/" + std::string(route.path) + ".ihtml", headers, form);
}

}  // namespace

// Starts one in-process back end with a fresh temporary data folder, a manual clock and a single
// worker, then logs in once and keeps the session cookie for every input. Any failure here aborts,
// since no input could be judged without it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::foundation::setLogOutput(nullptr);
    char folder[] = "/tmp/vomo-fuzz-backend-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    backend = new Backend;
    backend->folder = folder;
    backend->server = std::make_unique<vomo::tools::BackendServer>();
    vomo::tools::BackendServer::Options options;
    options.dataDir = folder;
    options.manualClock = true;
    options.workers = 1;
    if (auto error = backend->server->start(options)) {
        std::fprintf(stderr, "the back end did not start: %s\n", error->description.c_str());
        std::abort();
    }
    backend->client = std::make_unique<httplib::Client>("127.0.0.1", backend->server->port());
    auto login = backend->client->Post("/mobi/sso-login.do?appId=APP",
                                       httplib::Params{{"mobile", "13800138000"}, {"password", "123456"}});
    // The login must answer with a 302 redirect; anything else, including no reply, aborts.
    if (!login || login->status != 302)
        std::abort();
    const std::string setCookie = login->get_header_value("Set-Cookie");
    // Cuts at the first ';' to drop the cookie's attributes; with no ';', find gives npos and the
    // whole header is kept.
    backend->cookie = setCookie.substr(0, setCookie.find(';'));
    std::atexit(stopBackend);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Numbers are short; a longer input would only meet the server's limit on the address's length.
    if (size == 0 || size > kLongestInput)
        return 0;
    // The first byte picks the route by modulo, so every byte value reaches some route.
    const Route& route = routes()[data[0] % routes().size()];
    std::vector<std::string> texts;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Takes at most one text per number field, each ending at a line feed or at the input's end;
    // lines beyond the last field are ignored. With four fields and rest "1.5\n\n20", the texts
    // are "1.5", "" and "20", and the fourth field is left out.
    while (texts.size() < route.numbers.size()) {
        const auto end = rest.find('\n');
        texts.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    // Texts the app cannot send (invalid UTF-8) are outside the contract.
    for (const auto& text : texts) {
        if (!validUtf8(text))
            return 0;
    }

    json values = json::object();
    for (std::size_t i = 0; i < route.numbers.size(); ++i) {
        // Fields with no text are not sent at all, which take sees as missing; an empty text is
        // still sent as an empty string.
        if (i >= texts.size())
            continue;
        json value = texts[i];
        // Only Query routes carry JSON data, so only they accept '#'. A text after '#' that does
        // not parse is kept raw, '#' included, and reads as Bad.
        if (route.half == Half::Query && !texts[i].empty() && texts[i][0] == '#') {
            value = json::parse(texts[i].substr(1), nullptr, false);
            if (value.is_discarded())
                value = texts[i];
        }
        values[route.numbers[i].key] = value;
    }

    // No reply at all means the back end failed on the request, and the run aborts like on a
    // crash.
    const auto result = send(route, values);
    if (!result) {
        std::fprintf(stderr, "no reply from /%s\n", route.path);
        std::abort();
    }

    const std::string& body = result->body;
    // Mall replies are taken to end with two characters after the JSON, the others with one. The
    // body must start with "0(" and be long enough for both ends before the inside is parsed.
    const std::size_t tail = route.half == Half::Mall ? 2 : 1;
    if (body.rfind("0(", 0) != 0 || body.size() < 2 + tail) {
        std::fprintf(stderr, "/%s answered no JSONP: %s\n", route.path, body.c_str());
        std::abort();
    }
    // Parsed without exceptions; a reply that is not a JSON object, or lacks the string key,
    // leaves message empty.
    const json reply = json::parse(body.substr(2, body.size() - 2 - tail), nullptr, false);
    std::string message;
    if (reply.is_object()) {
        const auto found = reply.find(route.half == Half::Mall ? "message" : "msg");
        if (found != reply.end() && found->is_string())
            message = found->get<std::string>();
    }

    // What the back end must make of the numbers, read in the route's order.
    std::vector<std::string> outOfRange;
    bool otherProblem = false;
    // pageSize starts at 10 and is updated in field order, so the size read just before a page
    // decides that page's bound.
    std::int64_t pageSize = 10;
    for (const Field& field : route.numbers) {
        const auto it = values.find(field.key);
        const Taken taken = take(field, it == values.end() ? json() : *it);
        if (field.kind == Number::Page && field.size > 0)
            pageSize = field.size;
        std::int64_t value = taken.value;
        // Only pages and sizes can be Fallback: a page falls back to 1, a size to its own
        // fallback, and the value is still checked against the bounds.
        if (taken.reading == Reading::Fallback)
            value = field.kind == Number::Page ? 1 : field.fallback;
        // A Bad field marks the request as having another problem; otherwise a field out of range
        // is named, and an accepted size becomes the rows for the pages after it. A rejected size
        // leaves pageSize as it was.
        if (taken.reading == Reading::Bad) {
            otherProblem = true;
        } else if (taken.reading == Reading::OutOfRange ||
                   (taken.reading != Reading::Fine && beyond(field, value, pageSize))) {
            outOfRange.emplace_back(field.key);
        } else if (field.kind == Number::Size) {
            pageSize = value;
        }
    }
    // A refusal names a field only when the message is exactly this prefix followed by one of the
    // out-of-range keys.
    const std::string refusal = "参数超出范围: ";
    const bool saysRange = message.rfind(refusal, 0) == 0;
    bool named = false;
    for (const auto& key : outOfRange)
        named = named || message == refusal + key;
    // A 400 must name a field that really is out of range; a 400 for a Bad value alone, or one
    // naming a field within range, aborts.
    if (result->status == 400 && !named) {
        std::fprintf(stderr, "/%s refused with 400 what is not out of range: %s (%s)\n", route.path,
                     message.c_str(), values.dump().c_str());
        std::abort();
    }
    // Outside 400, the message must not claim a range problem, and a request whose only problem is
    // range must not get through. When a Bad field comes with an out-of-range one, either answer
    // is accepted.
    if (result->status != 400 && (saysRange || (!outOfRange.empty() && !otherProblem))) {
        std::fprintf(stderr, "/%s answered %d to a number out of range: %s (%s)\n", route.path,
                     result->status, body.c_str(), values.dump().c_str());
        std::abort();
    }
    // Any status other than 200 and 400 aborts, so failures that are not refusals surface.
    if (result->status != 400 && result->status != 200) {
        std::fprintf(stderr, "/%s answered %d (%s)\n", route.path, result->status, values.dump().c_str());
        std::abort();
    }
    return 0;
}
