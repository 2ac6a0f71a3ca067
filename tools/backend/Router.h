#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/backend/BackendReply.h"
#include "tools/backend/BackendRequest.h"

namespace vomo::tools {

class DataReader;
class Database;
class SessionStore;

/// Finds the handler of a request and turns whatever happens into a reply: an unknown path, a malformed
/// data tail, a missing or mistyped field, a number out of its range, a session that is not logged in, even
/// a handler that fails unexpectedly all end in an error reply and a log line, never in a crash. Requests
/// run at once on the server's threads, each on a connection of the database's pool (a worker); there are
/// as many workers as the pool has connections, and a request waits for a free one.
class Router {
  public:
    enum class Access { Public, Member };
    /// Where a JSON handler's fields come from.
    enum class Source {
        QueryData,  // the JSON text of the "data" query value; no tail reads as an empty object
        Form,       // the form fields themselves
        FormData,   // the JSON text of the "data" form field
        None,       // nothing; the handler reads the request itself
    };
    using JsonHandler = std::function<nlohmann::json(const BackendRequest&, DataReader&)>;
    using RawHandler = std::function<BackendReply(const BackendRequest&)>;

    /// Each request is one transaction of `db`: a request whose write fails (a full disk, a read-only file)
    /// changes nothing, is logged with the database's error and answers "操作失败，请稍后重试" as a failure,
    /// whatever its handler made of the failed write. One whose waits for its write gave up (see
    /// `Database::WaitLimit`) answers the same with status 503 and "Retry-After". The lines a request logs
    /// are those of its last run, less those of changes its transaction undid (see `LogHold`'s holds of
    /// changes).
    Router(SessionStore& sessions, Database& db) : sessions_(sessions), db_(db) {}

    /// A back end request answered in JSONP. Any method when `method` is empty.
    void json(const std::string& method, const std::string& path, Access access, Source source,
              JsonHandler handler);
    void raw(const std::string& method, const std::string& path, RawHandler handler);
    /// A mall request: its fields are the query pairs (each decoded once; a value the app escaped twice is
    /// decoded once more by the handler with `DataReader::escapedText`) and the form fields. The reply is
    /// the mall's JSONP, "0(" + JSON + ");" in the JavaScript content type; a member request without a
    /// session, bad input and a failing handler answer `result` false with a `message` (a number out of
    /// its range with status 400). A stored picture's whole address gets this server's host here, for
    /// every mall reply (`MallPictures`).
    /// `answersHtml`: the same reply in "text/html" instead (the feedback form's).
    void mall(const std::string& method, const std::string& path, Access access, JsonHandler handler,
              bool answersHtml = false);
    /// A raw handler for every path that starts with `prefix`.
    void rawPrefix(const std::string& method, const std::string& prefix, RawHandler handler);

    /// The work that has fallen due on the back end's clock, done where it need not wait: before every
    /// request, outside its transaction (where it is left for later when the write turn or lock is
    /// taken), and again first in a request's writing transaction (which holds both). True when it left
    /// nothing undone; a request after work left undone that goes on to write is undone and run again as
    /// a writer.
    void beforeEach(std::function<bool()> work) { beforeEach_ = std::move(work); }
    /// Runs in a request's transaction after its handler, when the request wrote, before it commits: a
    /// failed write there undoes the request as any other.
    void beforeCommit(std::function<void()> work) { beforeCommit_ = std::move(work); }

    BackendReply dispatch(BackendRequest& request);

    /// Splits and decodes a raw request target ("/a//b.ihtml?x=1&data=%7B...") into `request`.
    static bool parseTarget(const std::string& target, BackendRequest& request);
    /// Decodes an application/x-www-form-urlencoded body into `request.form`.
    static bool parseForm(const std::string& body, BackendRequest& request);

  private:
    struct Route {
        std::string method;
        Access access = Access::Public;
        Source source = Source::None;
        JsonHandler json;
        RawHandler raw;
        bool mall = false;
        bool mallHtml = false;
        /// Set once a request of the route had to run again for another's write lock: from then on its
        /// requests wait for the write turn first and run holding it, instead of reading only to be undone.
        std::shared_ptr<std::atomic<bool>> startsWriting = std::make_shared<std::atomic<bool>>(false);
    };

    const Route* findRoute(const BackendRequest& request, bool& pathKnown) const;

    /// What comes before the request's transaction: `beforeEach`, the session's member. Whether
    /// `beforeEach` left nothing undone.
    bool prepare(BackendRequest& request);
    /// The request on the calling thread's lease (a worker's, or the writer's inside `Database::asWriter`).
    BackendReply serve(const Route* found, bool pathKnown, BackendRequest& request);
    BackendReply runJson(const Route& route, BackendRequest& request);
    /// `caughtUp`: whether the clock's work before it left nothing undone.
    BackendReply runRoute(const Route& route, BackendRequest& request, bool caughtUp);
    /// The reply and log line of a request whose write did not happen: `meant`, what its handler answered,
    /// if it ran.
    BackendReply refused(const Route& route, const BackendRequest& request, const BackendReply* meant,
                         const std::string& why) const;
    BackendReply runHandler(const Route& route, BackendRequest& request);
    static BackendReply writeFailed(const BackendReply& meant, bool mall);
    BackendReply runMall(const Route& route, BackendRequest& request);
    BackendReply runMallHandler(const Route& route, BackendRequest& request);
    static BackendReply badInput(const BackendRequest& request, const std::string& problem,
                                 bool outOfRange = false);
    /// A number of the request out of its range is refused with this status; the body is the failure
    /// envelope all the same, so that its message names the field.
    static constexpr int kOutOfRangeStatus = 400;
    /// A write whose waits gave up is answered with this status.
    static constexpr int kGaveUpStatus = 503;

    SessionStore& sessions_;
    Database& db_;
    std::map<std::string, std::vector<Route>> routes_;
    std::vector<std::pair<std::string, Route>> prefixes_;
    std::function<bool()> beforeEach_;
    std::function<void()> beforeCommit_;
};

}  // namespace vomo::tools
