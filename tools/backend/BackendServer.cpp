#include "tools/backend/BackendServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/ListenBacklog.h"
#include "platform/foundation/Log.h"
#include "tools/backend/AddressRequests.h"
#include "tools/backend/CartRequests.h"
#include "tools/backend/CouponRequests.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FormLimits.h"
#include "tools/backend/HomeRequests.h"
#include "tools/backend/KefuRecordRequests.h"
#include "tools/backend/LazyTaskQueue.h"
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
    httplib::Server server;
    std::thread thread;
    int port = 0;
    bool running = false;

    static bool isForm(const httplib::Request& req) {
        return req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
    }

    /// A request with a body. The library by itself refuses a form of more than 8 KB (413), and so a long
    /// after-sales description before its request could say what is too long: the body is read here, a
    /// form up to `FormLimits::kLargestForm`.
    void handlePosted(const httplib::Request& req, httplib::Response& res,
                      const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        bool read = false;
        if (req.is_multipart_form_data()) {
            // Nobody posts files here: the parts are read and let go.
            read = reader([](const httplib::MultipartFormData&) { return true; },
                          [](const char*, std::size_t) { return true; });
        } else {
            // Only a form is read by the requests. One past the limit is read to its end all the same, so
            // that the next request on the connection is read from its start.
            const bool form = isForm(req);
            read = reader([&](const char* data, std::size_t length) {
                tooLarge = tooLarge || (form && body.size() + length > FormLimits::kLargestForm);
                if (form && !tooLarge)
                    body.append(data, length);
                return true;
            });
        }
        if (!read) {
            // The library has set the status: a body past the payload limit, or one cut short.
            if (res.status < 400)
                res.status = 400;
            return;
        }
        if (tooLarge) {
            logLine("vomo-backend: form too large in " + req.method + " " + req.target);
            res.status = 413;
            return;
        }
        handle(req, body, res);
    }

    void handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        BackendRequest request;
        request.method = req.method;
        request.cookieHeader = req.get_header_value("Cookie");
        request.userAgent = req.get_header_value("User-Agent");
        request.host = req.get_header_value("Host");
        request.clientAddress = req.remote_addr;
        BackendReply reply;
        if (!Router::parseTarget(req.target, request) || (isForm(req) && !Router::parseForm(body, request))) {
            logLine("vomo-backend: malformed escaping in " + req.method + " " + req.target);
            reply = BackendReply::jsonp(Envelope::fail("请求地址编码错误"));
        } else {
            reply = router.dispatch(request);
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(reply.body, reply.contentType);
        // The library compresses whatever the client accepts; where that does not pay, the client's
        // Accept-Encoding is dropped. The request is the server's own object, handed over as const.
        if (!compressionPays(req.remote_addr, res.body.size()))
            const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    }
};

bool BackendServer::compressionPays(const std::string& remoteAddress, std::size_t bodyBytes) {
    const bool loopback = remoteAddress.rfind("127.", 0) == 0 || remoteAddress == "::1" ||
                          remoteAddress.rfind("::ffff:127.", 0) == 0 || remoteAddress == "localhost";
    return !loopback && bodyBytes >= kSmallestCompressed;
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
        // Time never runs back for the data: a manual clock goes on where it stopped.
        auto stopped =
            impl_->db.queryOne("SELECT CAST(value AS INTEGER) AS t FROM settings WHERE key = 'clock.manual'");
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
    router.beforeEach([impl = impl_.get()] { OrderLife::advance(impl->db, impl->clock.now()); });
    router.beforeCommit([impl = impl_.get()] { OrderLife::scheduleChanged(impl->db); });
    if (options.manualClock) {
        // A back end in a process of its own has its manual clock moved by its tests over HTTP.
        router.raw("POST", "vomo/clock/advance", [impl = impl_.get()](const BackendRequest& request) {
            const auto text = request.param("seconds").value_or("");
            char* end = nullptr;
            const long long seconds = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || seconds < 0 || seconds > 366LL * 86400) {
                logLine("vomo-backend: bad clock step \"" + text + "\"");
                return BackendReply::json(Envelope::fail("参数错误: seconds"));
            }
            impl->clock.advance(seconds);
            OrderLife::advance(impl->db, impl->clock.now());
            return BackendReply::json(
                Envelope::ok({{"now", impl->clock.now()}, {"time", ShopTime::dateTime(impl->clock.now())}}));
        });
    }

    auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->handle(req, req.body, res);
    };
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", [impl = impl_.get()](const httplib::Request& req, httplib::Response& res,
                                                  const httplib::ContentReader& reader) {
        impl->handlePosted(req, res, reader);
    });
    impl_->server.set_payload_max_length(1024 * 1024);
    // Every client of the app keeps its connections open between requests, and a kept connection holds a
    // server thread until it closes: a screen full of pictures opens many at once, so there are many more
    // threads than workers, that they seldom wait for another client's idle connection, and an idle
    // connection is let go after a second (a stop waits for the threads that hold one). The requests on
    // those threads take turns on the workers: the database's connections. The threads start with the
    // first connection, so a back end inside the app's own process costs its launch none. The second holds
    // between requests only: the library waits as short for a connection's first request, and a client
    // slow to send it (on a busy machine) found its new connection closed. So the kernel hands a new
    // connection over only once its first request begins to arrive, or after about the read timeout
    // (TCP_DEFER_ACCEPT, below): it holds no thread before.
    const auto workers = options.workers == 0 ? coresAvailable() : options.workers;
    impl_->db.setPoolSize(workers);
    impl_->server.new_task_queue = [workers] {
        return new LazyTaskQueue(
            [workers] { return new httplib::ThreadPool(workers * kConnectionThreadsPerWorker); });
    };
    impl_->server.set_keep_alive_timeout(options.keepAliveSeconds);
    impl_->server.set_read_timeout(kReadTimeoutSeconds);
    // A reply's head and body go out in separate writes: without this the body would wait for the
    // client's delayed acknowledgement of the head, 40 ms a request on Linux.
    impl_->server.set_tcp_nodelay(true);
    // The library's default shares the port with any other listener (SO_REUSEPORT), which would let a
    // second back end take half of the first one's requests; quick restarts need only SO_REUSEADDR.
    impl_->server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        int firstRequest = kReadTimeoutSeconds;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &firstRequest, sizeof(firstRequest));
    });

    if (options.port == 0) {
        impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    } else {
        impl_->port = impl_->server.bind_to_port("127.0.0.1", options.port) ? options.port : -1;
    }
    if (impl_->port <= 0) {
        impl_ = std::make_unique<Impl>();
        return Error{"VomoBackend", 4, "cannot listen on 127.0.0.1:" + std::to_string(options.port)};
    }
    // A screen's pictures are asked for at once; none should wait a second for a dropped connection.
    platform::foundation::raiseListenBacklog(impl_->port, 128);
    impl_->running = true;
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // A stop that came before the accept loop runs would be lost, so wait for the loop.
    for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    logLine("vomo-backend: listening on " + baseUrl());
    return std::nullopt;
}

void BackendServer::stop() {
    if (!impl_->running)
        return;
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
    if (impl_->clock.isManual()) {
        impl_->db.run("INSERT OR REPLACE INTO settings (key, value) VALUES ('clock.manual', ?)",
                      {std::to_string(impl_->clock.now())});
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
