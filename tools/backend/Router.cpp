#include "tools/backend/Router.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/LogHold.h"
#include "tools/backend/BoundedText.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/HtmlPage.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/MallPictures.h"
#include "tools/backend/PercentCoding.h"
#include "tools/backend/SessionStore.h"

namespace vomo::tools {

using platform::foundation::logLine;

namespace {

bool splitPairs(std::string_view text, char separator, bool plusIsSpace,
                std::vector<std::pair<std::string, std::string>>& out) {
    while (!text.empty()) {
        const auto end = text.find(separator);
        const auto piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (piece.empty())
            continue;
        const auto eq = piece.find('=');
        auto key = PercentCoding::decode(piece.substr(0, eq), plusIsSpace);
        auto value = PercentCoding::decode(
            eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1), plusIsSpace);
        if (!key || !value)
            return false;
        out.emplace_back(std::move(*key), std::move(*value));
    }
    return true;
}

/// A mall request names its JSONP callback "jsonpCallback"; the local-delivery requests say "callback".
bool isMall(const BackendRequest& request) {
    for (const auto& [key, value] : request.query) {
        if (key == "jsonpCallback")
            return true;
    }
    return false;
}

/// The request in a log line, "POST /mobi/sso-login.do": whatever address a client made up, a line of its
/// own length.
std::string logged(const BackendRequest& request) {
    return BoundedText::logged(request.method) + " /" + BoundedText::logged(request.path);
}

/// Deeper than any request of the app nests its data: the handlers' readers copy a value level by level, on a
/// request thread's small stack.
constexpr int kDeepestData = 32;

/// Whether `text` nests arrays and objects deeper than `most` (strings looked past).
bool nestsDeeper(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if ((c == '[' || c == '{') && ++depth > most) {
            return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<nlohmann::json> parseObject(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return nlohmann::json::object();
    if (nestsDeeper(*text, kDeepestData))
        return std::nullopt;
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

}  // namespace

void Router::json(const std::string& method, const std::string& path, Access access, Source source,
                  JsonHandler handler) {
    Route route;
    route.method = method;
    route.access = access;
    route.source = source;
    route.json = std::move(handler);
    routes_[path].push_back(std::move(route));
}

void Router::mall(const std::string& method, const std::string& path, Access access, JsonHandler handler,
                  bool answersHtml) {
    Route route;
    route.method = method;
    route.access = access;
    route.json = std::move(handler);
    route.mall = true;
    route.mallHtml = answersHtml;
    routes_[path].push_back(std::move(route));
}

void Router::raw(const std::string& method, const std::string& path, RawHandler handler) {
    Route route;
    route.method = method;
    route.raw = std::move(handler);
    routes_[path].push_back(std::move(route));
}

void Router::rawPrefix(const std::string& method, const std::string& prefix, RawHandler handler) {
    Route route;
    route.method = method;
    route.raw = std::move(handler);
    prefixes_.emplace_back(prefix, std::move(route));
}

bool Router::parseTarget(const std::string& target, BackendRequest& request) {
    const auto question = target.find('?');
    auto path = PercentCoding::decode(std::string_view(target).substr(0, question));
    if (!path)
        return false;
    std::string collapsed;
    for (const char c : *path) {
        if (c == '/' && (collapsed.empty() || collapsed.back() == '/'))
            continue;
        collapsed.push_back(c);
    }
    request.path = std::move(collapsed);
    if (question == std::string::npos)
        return true;
    const std::string_view query = std::string_view(target).substr(question + 1);
    // The app leaves '&' unescaped inside data values, so the data tail runs to the end of the address,
    // or to the device code that some requests append after it.
    std::size_t start = query.rfind("&data=") != query.npos ? query.find("&data=") + 1 : query.npos;
    if (query.rfind("data=", 0) == 0)
        start = 0;
    if (start == query.npos)
        return splitPairs(query, '&', false, request.query);
    const auto device = query.rfind("&tavikCode=");
    const auto end = device != query.npos && device > start ? device : query.size();
    if (!splitPairs(query.substr(0, start), '&', false, request.query))
        return false;
    auto data = PercentCoding::decode(query.substr(start + 5, end - start - 5));
    if (!data)
        return false;
    request.query.emplace_back("data", std::move(*data));
    return splitPairs(query.substr(end), '&', false, request.query);
}

bool Router::parseForm(const std::string& body, BackendRequest& request) {
    return splitPairs(body, '&', true, request.form);
}

BackendReply Router::badInput(const BackendRequest& request, const std::string& problem, bool outOfRange) {
    logLine("vomo-backend: bad request " + logged(request) + ": " + BoundedText::logged(problem));
    auto reply = BackendReply::jsonp(Envelope::fail(problem));
    if (outOfRange)
        reply.status = kOutOfRangeStatus;
    return reply;
}

const Router::Route* Router::findRoute(const BackendRequest& request, bool& pathKnown) const {
    pathKnown = false;
    if (auto it = routes_.find(request.path); it != routes_.end()) {
        pathKnown = true;
        for (const auto& route : it->second) {
            if (route.method.empty() || route.method == request.method)
                return &route;
        }
        return nullptr;
    }
    for (const auto& [prefix, route] : prefixes_) {
        if (request.path.size() > prefix.size() && request.path.compare(0, prefix.size(), prefix) == 0 &&
            (route.method.empty() || route.method == request.method))
            return &route;
    }
    return nullptr;
}

BackendReply Router::dispatch(BackendRequest& request) {
    // Every wait of the request for a write is bounded together, wherever its work runs.
    const Database::WaitLimit limit(db_);
    bool pathKnown = false;
    const Route* found = findRoute(request, pathKnown);
    if (!found || !found->startsWriting->load())
        return serve(found, pathKnown, request);
    // A writer's request may be served on the thread of the writer before it (`Database::asWriter`):
    // everything it needs is in `request` and the reply. What comes before its transaction (the order
    // life's steps that fell due, the session) is done in the writers' line too: done before, on a worker
    // of the readers, it cost every write a second worker and a wait among the readers, and a session
    // read before a logout in the line let one more request through as the member.
    BackendReply reply;
    if (db_.asWriter([&] { reply = serve(found, pathKnown, request); }))
        return reply;
    // It gave up waiting in line. Run beside the line, it waits for nothing: what it can do at once it
    // does, and where it would wait it is answered as refused.
    return serve(found, pathKnown, request);
}

bool Router::prepare(BackendRequest& request) {
    const bool caughtUp = !beforeEach_ || beforeEach_();
    request.sessionToken = request.cookie(SessionStore::kCookieName);
    request.memberId = sessions_.member(request.sessionToken);
    return caughtUp;
}

BackendReply Router::serve(const Route* found, bool pathKnown, BackendRequest& request) {
    const Database::Lease worker(db_);
    try {
        const bool caughtUp = prepare(request);

        if (!found) {
            const auto what = pathKnown ? "unsupported method " + request.method + " for /" + request.path
                                        : "unknown request: /" + request.path;
            // The method and the path are the client's: as long as it likes.
            logLine("vomo-backend: " + BoundedText::logged(what, 2 * BoundedText::kLoggedBytes));
            return isMall(request) ? BackendReply::mallJsonp(MallEnvelope::fail(what))
                                   : BackendReply::jsonp(Envelope::fail(what));
        }
        return runRoute(*found, request, caughtUp);
    } catch (const std::exception& e) {
        logLine("vomo-backend: request " + logged(request) + " failed: " + BoundedText::logged(e.what()));
        const std::string what = "服务器内部错误: /" + request.path;
        return isMall(request) ? BackendReply::mallJsonp(MallEnvelope::fail(what))
                               : BackendReply::jsonp(Envelope::fail(what));
    }
}

BackendReply Router::runRoute(const Route& route, BackendRequest& request, bool caughtUp) {
    // A request reads beside the others. One whose write meets another request's write lock (or whose
    // reads went stale under another's commit) is undone and run again from its start, this time holding
    // the write lock from the beginning, so that it waits its turn instead of failing; so do the route's
    // requests from then on, from their start. One that writes after the clock's work was left undone
    // before it (its turn or lock was taken then) is run again as a writer too: a writer does that work
    // first, in its own transaction, so that no write acts on a state the clock has moved on (paying an
    // order that should have expired).
    for (const bool writer : {false, true}) {
        if (!writer && route.startsWriting->load())
            continue;
        // An attempt's lines are written once it is the last: those of an attempt undone and run again
        // would tell of what never happened (a payment refused that was taken, a login failed twice). The
        // lines of what its transaction changed (the clock's steps a writer takes first, an order's taken
        // before its event) are true only once it commits: an attempt undone drops them, whatever else it
        // writes, and they are written by the attempt that takes the steps again.
        platform::foundation::LogHold changes(platform::foundation::LogHold::Kind::Changes);
        platform::foundation::LogHold held;
        // What fell due before the request was written on its own; only the request's own writes count.
        db_.forgetFailedWrite();
        if (auto error = db_.run(writer ? "BEGIN IMMEDIATE" : "BEGIN")) {
            db_.forgetFailedWrite();
            return refused(route, request, nullptr, error->description);
        }
        if (writer && beforeEach_) {
            // It holds the turn and the lock: the clock's work cannot wait. A step that failed is undone on
            // its own, and the request goes on.
            beforeEach_();
            db_.forgetFailedWrite();
        }
        BackendReply reply;
        try {
            reply = runHandler(route, request);
            if (beforeCommit_ && db_.writing() && !db_.failedWrite() && !db_.contended())
                beforeCommit_();
        } catch (...) {
            db_.run("ROLLBACK");
            db_.forgetFailedWrite();
            changes.drop();
            throw;
        }
        const bool behind = !writer && !caughtUp && db_.writing();
        auto failure = db_.failedWrite();
        if (!failure && !db_.contended() && !behind)
            failure = db_.run("COMMIT");
        if (!failure && !db_.contended() && !behind)
            return reply;
        const bool contended = db_.contended();
        db_.run("ROLLBACK");
        db_.forgetFailedWrite();
        changes.drop();
        if (!writer && (contended || behind)) {
            held.drop();
            if (contended)
                route.startsWriting->store(true);
            continue;
        }
        held.release();
        return refused(route, request, &reply,
                       failure ? failure->description : std::string("the database stayed locked"));
    }
    return writeFailed(BackendReply::jsonp(nullptr), route.mall);
}

BackendReply Router::refused(const Route& route, const BackendRequest& request, const BackendReply* meant,
                             const std::string& why) const {
    logLine("vomo-backend: write failed in " + logged(request) + ": " + why);
    // A raw route that had no reply yet gets the failure page: its routes answer pages, and a payment
    // provider takes any failure as its notice not received.
    auto reply = writeFailed(meant       ? *meant
                             : route.raw ? BackendReply::html({})
                                         : BackendReply::jsonp(nullptr),
                             route.mall);
    if (db_.waitGaveUp()) {
        // Not stored, for the moment alone: the client may ask again.
        reply.status = kGaveUpStatus;
        reply.headers.emplace_back("Retry-After", "1");
    }
    return reply;
}

BackendReply Router::runHandler(const Route& route, BackendRequest& request) {
    return route.raw ? route.raw(request) : route.mall ? runMall(route, request) : runJson(route, request);
}

BackendReply Router::writeFailed(const BackendReply& meant, bool mall) {
    static const std::string kMessage = "操作失败，请稍后重试";
    if (mall)
        return BackendReply::mallJsonp(MallEnvelope::fail(kMessage));
    if (meant.contentType.find("javascript") != std::string::npos)
        return BackendReply::jsonp(Envelope::fail(kMessage));
    if (meant.contentType.find("json") != std::string::npos)
        return BackendReply::json(Envelope::fail(kMessage));
    HtmlPage page("操作失败");
    page.heading("操作失败");
    page.paragraph(kMessage);
    return BackendReply::html(page.render(), 500);
}

BackendReply Router::runMall(const Route& route, BackendRequest& request) {
    BackendReply reply = runMallHandler(route, request);
    if (route.mallHtml)
        reply.contentType = "text/html; charset=UTF-8";
    return reply;
}

BackendReply Router::runMallHandler(const Route& route, BackendRequest& request) {
    if (route.access == Access::Member && !request.memberId)
        return BackendReply::mallJsonp(MallEnvelope::notLoggedIn());
    nlohmann::json data = nlohmann::json::object();
    for (const auto* pairs : {&request.query, &request.form}) {
        for (const auto& [key, value] : *pairs) {
            if (key != "jsonpCallback" && !data.contains(key))
                data[key] = value;
        }
    }
    DataReader reader(data);
    auto reply = route.json(request, reader);
    if (reader.problem()) {
        logLine("vomo-backend: bad request " + logged(request) + ": " +
                BoundedText::logged(*reader.problem()));
        auto refusal = BackendReply::mallJsonp(MallEnvelope::fail(*reader.problem()));
        if (reader.outOfRange())
            refusal.status = kOutOfRangeStatus;
        return refusal;
    }
    MallPictures::fillHost(reply, request);
    return BackendReply::mallJsonp(reply);
}

BackendReply Router::runJson(const Route& route, BackendRequest& request) {
    if (route.access == Access::Member && !request.memberId)
        return BackendReply::jsonp(Envelope::notLoggedIn());

    std::optional<nlohmann::json> data = nlohmann::json::object();
    switch (route.source) {
        case Source::QueryData: {
            std::optional<std::string> text;
            for (const auto& [key, value] : request.query) {
                if (key == "data") {
                    text = value;
                    break;
                }
            }
            data = parseObject(text);
            break;
        }
        case Source::FormData:
            data = parseObject(request.formValue("data"));
            break;
        case Source::Form:
            for (const auto& [key, value] : request.form)
                (*data)[key] = value;
            break;
        case Source::None:
            break;
    }
    if (!data)
        return badInput(request, "请求数据格式错误: /" + request.path);

    DataReader reader(*data);
    auto reply = route.json(request, reader);
    if (reader.problem())
        return badInput(request, *reader.problem(), reader.outOfRange());
    return BackendReply::jsonp(reply);
}

}  // namespace vomo::tools
