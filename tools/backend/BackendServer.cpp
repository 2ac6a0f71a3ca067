#include "tools/backend/BackendServer.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "tools/backend/AddressRequests.h"
#include "tools/backend/BoundedText.h"
#include "tools/backend/CartRequests.h"
#include "tools/backend/CouponRequests.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FormLimits.h"
#include "tools/backend/HomeRequests.h"
#include "tools/backend/HttpListener.h"
#include "tools/backend/KefuRecordRequests.h"
#include "tools/backend/MallAddressRequests.h"
#include "tools/backend/MallCartRequests.h"
#include "tools/backend/MallCatalogueRequests.h"
#include "tools/backend/MallCheckoutRequests.h"
#include "tools/backend/MallGoodsExtrasRequests.h"
#include "tools/backend/MallGoodsRequests.h"
#include "tools/backend/MallOrderRequests.h"
#include "tools/backend/MallSessionRequests.h"
#include "tools/backend/MallShopRequests.h"
#include "tools/backend/MemberRequests.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/OrderRequests.h"
#include "tools/backend/PaymentRequests.h"
#include "tools/backend/PromotionRequests.h"
#include "tools/backend/RegionRequests.h"
#include "tools/backend/ReplyCompression.h"
#include "tools/backend/Router.h"
#include "tools/backend/SamplePictures.h"
#include "tools/backend/SampleSeed.h"
#include "tools/backend/SessionStore.h"
#include "tools/backend/ShopRequests.h"
#include "tools/backend/ShopTime.h"
#include "tools/backend/SignOnPages.h"
#include "tools/backend/StartupRequests.h"

namespace vomo::tools {

using platform::foundation::Error;
using platform::foundation::logLine;

struct BackendServer::Impl {
    BackendClock clock;
    Database db{clock};
    SessionStore sessions{db};
    Router router{sessions, db};
    std::unique_ptr<SamplePictures> pictures;
    HttpListener listener{[this](const HttpListener::Request& request) { return handle(request); }};
    int port = 0;
    bool running = false;
    std::mutex stepsMutex;
    /// The last failure of the clock's steps logged, while it lasts.
    std::string stepsFailure;

    /// The orders' steps that have fallen due on the clock, where they can be done at once (see
    /// `Router::beforeEach`); true when none is left. Every request tries them while they fail: a failure
    /// is logged when it comes, not once a request, and a turn or lock that was taken is no failure.
    bool takeSteps() {
        const auto error = OrderLife::advance(db, clock.now());
        std::lock_guard lock(stepsMutex);
        if (!error) {
            stepsFailure.clear();
            return true;
        }
        if (!Database::busy(*error) && error->description != stepsFailure) {
            stepsFailure = error->description;
            logLine("vomo-backend: the orders' steps on the clock: " + error->description);
        }
        return false;
    }

    BackendReply handle(const HttpListener::Request& received) {
        BackendRequest request;
        // A HEAD is answered as its GET; the listener sends the head of the reply alone.
        request.method = received.method == "HEAD" ? "GET" : received.method;
        request.cookieHeader = received.cookie;
        request.userAgent = received.userAgent;
        request.host = received.host;
        request.clientAddress = received.clientAddress;
        BackendReply reply;
        if (!Router::parseTarget(received.target, request) ||
            (received.form && !Router::parseForm(received.body, request))) {
            logLine("vomo-backend: malformed escaping in " + BoundedText::logged(received.method) + " " +
                    BoundedText::logged(received.target));
            reply = BackendReply::jsonp(Envelope::fail("请求地址编码错误"));
        } else {
            reply = router.dispatch(request);
        }
        if (compressionPays(received.clientAddress, reply.body.size()))
            ReplyCompression::apply(reply, received.acceptEncoding);
        return reply;
    }
};

bool BackendServer::compressionPays(const std::string& remoteAddress, std::size_t bodyBytes) {
    const bool loopback = remoteAddress.rfind("127.", 0) == 0 || remoteAddress == "::1" ||
                          remoteAddress.rfind("::ffff:127.", 0) == 0 || remoteAddress == "localhost";
    return !loopback && bodyBytes >= kSmallestCompressed;
}

std::size_t BackendServer::connectionLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return kMostConnections;
    return std::clamp<std::size_t>(files.rlim_cur / 2, 16, kMostConnections);
}

void BackendServer::raiseOpenFilesLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max)
        return;
    files.rlim_cur = files.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0)
        logLine("vomo-backend: the open-files limit stays at its soft limit");
}

std::size_t BackendServer::coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

BackendServer::BackendServer() : impl_(std::make_unique<Impl>()) {}

BackendServer::~BackendServer() {
    stop();
}

BackendClock& BackendServer::clock() {
    return impl_->clock;
}

const BackendClock& BackendServer::clock() const {
    return impl_->clock;
}

Database& BackendServer::database() {
    return impl_->db;
}

std::optional<Error> BackendServer::start(int port, const std::string& dataDir) {
    Options options;
    options.port = port;
    options.dataDir = dataDir;
    return start(options);
}

std::optional<Error> BackendServer::start(const Options& options) {
    if (impl_->running)
        return Error{"VomoBackend", 1, "already running"};
    if (options.port < 0 || options.port > 65535)
        return Error{"VomoBackend", 2, "bad port"};
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || options.dataDir.empty())
        return Error{"VomoBackend", 3, "cannot create the data folder " + options.dataDir};
    const auto file = (std::filesystem::path(options.dataDir) / kDatabaseFileName).string();
    SampleSeed seed(options.seedFolder.empty() ? SampleSeed::defaultFolder() : options.seedFolder);
    if (options.manualClock)
        impl_->clock = BackendClock::manual(options.manualStart);
    // The data holds password hashes, session tokens and addresses: the folder and everything in it are
    // the owner's alone, whatever the umask, also when an older back end left them open.
    platform::foundation::Files::makeOwnerOnly(options.dataDir);
    // A back end that cannot write would answer every change as failed: it does not start.
    if (::access(options.dataDir.c_str(), W_OK) != 0)
        return Error{"VomoBackend", 5, "the data folder " + options.dataDir + " is read-only"};
    auto error = seed.read();
    if (!error)
        error = impl_->db.open(file, seed.version(), [&seed](Database& db) { return seed.fill(db); });
    // SQLite made the file (and its log and shared-memory files) as the umask says; the log and
    // shared-memory files it makes later take the database file's mode.
    platform::foundation::Files::makeOwnerOnly(options.dataDir);
    if (!error) {
        if (auto problem = impl_->db.writeProblem())
            error =
                Error{"VomoBackend", 5, "the database " + file + " is read-only: " + problem->description};
    }
    if (error) {
        impl_ = std::make_unique<Impl>();
        return error;
    }
    if (options.manualClock) {
        // Time never runs back for the data: a manual clock goes on where it stopped, or, where the back end
        // was killed before it stopped, from the reading its last commit kept (see `Database`), at or after
        // every time stored.
        auto stopped = impl_->db.queryOne("SELECT CAST(value AS INTEGER) AS t FROM settings WHERE key = ?",
                                          {std::string(Database::kClockSetting)});
        if (stopped.is_object() && stopped["t"].is_number_integer() &&
            stopped["t"].get<std::int64_t>() > impl_->clock.now())
            impl_->clock.set(stopped["t"].get<std::int64_t>());
    }

    auto& router = impl_->router;
    SignOnPages::install(router, impl_->db, impl_->sessions);
    MemberRequests::install(router, impl_->db);
    RegionRequests::install(router, impl_->db);
    AddressRequests::install(router, impl_->db);
    StartupRequests::install(router, impl_->db);
    impl_->pictures = std::make_unique<SamplePictures>(
        impl_->db, (std::filesystem::path(options.dataDir) / "pictures").string());
    SamplePictures::install(router, *impl_->pictures);
    ShopRequests::install(router, impl_->db);
    HomeRequests::install(router, impl_->db);
    CartRequests::install(router, impl_->db);
    KefuRecordRequests::install(router, impl_->db);
    CouponRequests::install(router, impl_->db);
    OrderRequests::install(router, impl_->db);
    PromotionRequests::install(router, impl_->db);
    PaymentRequests::install(router, impl_->db);
    MallSessionRequests::install(router, impl_->db);
    MallGoodsRequests::install(router, impl_->db);
    MallCatalogueRequests::install(router, impl_->db);
    MallGoodsExtrasRequests::install(router, impl_->db);
    MallShopRequests::install(router, impl_->db);
    MallAddressRequests::install(router, impl_->db);
    MallCartRequests::install(router, impl_->db);
    MallCheckoutRequests::install(router, impl_->db);
    MallOrderRequests::install(router, impl_->db);
    router.beforeEach([impl = impl_.get()] { return impl->takeSteps(); });
    router.beforeCommit([impl = impl_.get()] { OrderLife::scheduleChanged(impl->db); });
    if (options.manualClock) {
        // A back end in a process of its own has its manual clock moved by its tests over HTTP.
        router.raw("POST", "vomo/clock/advance", [impl = impl_.get()](const BackendRequest& request) {
            const auto text = request.param("seconds").value_or("");
            char* end = nullptr;
            const long long seconds = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || seconds < 0 || seconds > 366LL * 86400) {
                logLine("vomo-backend: bad clock step \"" + BoundedText::logged(text) + "\"");
                return BackendReply::json(Envelope::fail("参数错误: seconds"));
            }
            // Nothing here writes: a request that wrote could run again, and move the clock twice. The steps
            // that fall due are taken by the requests that follow.
            impl->clock.advance(seconds);
            return BackendReply::json(
                Envelope::ok({{"now", impl->clock.now()}, {"time", ShopTime::dateTime(impl->clock.now())}}));
        });
    }

    const auto workers = options.workers == 0 ? coresAvailable() : options.workers;
    impl_->db.setPoolSize(workers);
    HttpListener::Settings settings;
    settings.port = options.port;
    settings.keepAliveSeconds = options.keepAliveSeconds;
    settings.idleSeconds = options.idleSeconds;
    settings.headDeadline = options.headDeadline;
    settings.bodyDeadline = options.bodyDeadline;
    settings.replyDeadline = options.replyDeadline;
    raiseOpenFilesLimit();
    settings.connections = options.connections != 0 ? options.connections : connectionLimit();
    settings.connectionsPerAddress =
        options.connectionsPerAddress != 0 ? options.connectionsPerAddress : kConnectionsPerAddress;
    // A request waiting for the write turn, or for the write lock another process holds, holds its thread
    // (and no connection of the database). With a thread for every connection there may be, however many
    // writes wait, a read never waits for a thread: the threads start as requests need them.
    settings.requestThreads = settings.connections;
    // A write that waits holds its connection and thread: half of them at most, the rest kept for reads.
    impl_->db.setWriteWaits(options.writeWait, std::max<std::size_t>(1, settings.connections / 2));
    settings.ownAddress = "127.0.0.1";
    settings.largestForm = FormLimits::kLargestForm;
    settings.largestBody = kLargestBody;
    // A screen's pictures are asked for at once; none should wait a second for a dropped connection.
    settings.listenBacklog =
        static_cast<int>(options.listenBacklog != 0 ? options.listenBacklog : kMostConnections);
    if (auto refused = impl_->listener.start(settings)) {
        impl_ = std::make_unique<Impl>();
        return refused;
    }
    impl_->port = impl_->listener.port();
    impl_->running = true;
    logLine("vomo-backend: listening on " + baseUrl());
    return std::nullopt;
}

void BackendServer::stop() {
    if (!impl_->running)
        return;
    // The requests at work end without waiting for a write: another process may hold the lock as long as
    // it likes. Those that gave up are answered as refused.
    impl_->db.refuseWaits(true);
    impl_->listener.stop();
    impl_->db.refuseWaits(false);
    if (impl_->clock.isManual()) {
        // The commits kept the readings they were made at; the clock may have moved since, by itself
        // (`POST /vomo/clock/advance` writes nothing). Kept with the patience of a thread outside a request:
        // another process may hold the lock longer, and the next start then goes on from the reading kept
        // before this one, which no stored time passes.
        const auto now = impl_->clock.now();
        if (auto error = impl_->db.run("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
                                       {std::string(Database::kClockSetting), std::to_string(now)}))
            logLine("vomo-backend: the manual clock's reading " + ShopTime::dateTime(now) + " (" +
                    std::to_string(now) + ") was not kept: " + error->description);
    }
    // A fresh state, so that the same object can start again (on the same data folder or another).
    impl_ = std::make_unique<Impl>();
}

bool BackendServer::running() const {
    return impl_->running;
}

int BackendServer::port() const {
    return impl_->port;
}

std::size_t BackendServer::connectionsHeld() const {
    return impl_->listener.connectionsHeld();
}

std::size_t BackendServer::connectionsStalled() const {
    return impl_->listener.connectionsStalled();
}

std::string BackendServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

std::string BackendServer::imageBaseUrl() const {
    return baseUrl() + "o2o_img/";
}

std::string BackendServer::versionCheckUrl() const {
    return baseUrl() + "QK_AppVersion/system/appUpgradedVersion/checkVersion.do?";
}

}  // namespace vomo::tools
