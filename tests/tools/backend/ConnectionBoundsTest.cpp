#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/RawConnection.h"
#include "tests/tools/backend/SocketFlood.h"

namespace vomo::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Connections = std::vector<std::unique_ptr<RawConnection>>;
using Kind = SocketFlood::Kind;

const std::vector<std::string> kOwn = {"127.0.0.1"};
const std::vector<std::string> kOthers = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"};

/// The back end beside clients that hold connections without finishing a request, from this machine's own
/// address (where every client the back end really has comes from: the app, the driver, any script) and
/// from others: it answers the others all the same, lets a slow head or body go at its deadline, and holds
/// exactly as many connections as its bounds say. The bounds are made small, so that the sockets to pass
/// them are few.
class ConnectionBoundsTest : public BackendTest {
  protected:
    /// A back end holding `connections` at most, `perAddress` from each other address than 127.0.0.1,
    /// whose deadlines are far away unless `deadline` is given.
    void restartWith(std::size_t connections, std::size_t perAddress,
                     std::chrono::milliseconds deadline = 60s) {
        auto changed = options();
        changed.workers = 2;
        changed.connections = connections;
        changed.connectionsPerAddress = perAddress;
        changed.headDeadline = deadline;
        changed.bodyDeadline = deadline;
        server_->stop();
        auto error = server_->start(changed);
        ASSERT_FALSE(error) << error->description;
    }

    /// `count` connections, from `addresses` in turn, each made (or the test fails) and sent `start`.
    Connections open(std::size_t count, const std::vector<std::string>& addresses, const std::string& start) {
        Connections made;
        for (std::size_t i = 0; i < count; ++i)
            made.push_back(std::make_unique<RawConnection>(server_->port(), addresses[i % addresses.size()]));
        for (auto& connection : made) {
            EXPECT_TRUE(connection->connected());
            EXPECT_TRUE(start.empty() || connection->send(start));
        }
        return made;
    }

    static std::string request(const std::string& target) {
        return "GET /" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + kAppUserAgent + "\r\n\r\n";
    }

    /// Whether a request on a new connection from `from` is answered.
    bool answered(const std::string& from) {
        RawConnection connection(server_->port(), from);
        return connection.connected() && connection.send(request("appSuccess")) &&
               statusOf(connection.reply(3s)) == 200;
    }

    /// The median time of a few requests of the home page, each on a new connection from this machine's
    /// address, as the app's are; none when one had no whole reply within a few seconds.
    std::optional<double> medianTime() {
        const auto home = request(page("dezi/app/index_page/getPageDataV2",
                                       {{"latitude", "20.030000"}, {"longitude", "110.340000"}}));
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) {
            const auto started = Clock::now();
            RawConnection connection(server_->port());
            if (!connection.connected() || !connection.send(home) || statusOf(connection.reply(3s)) != 200)
                return std::nullopt;
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    static constexpr const char* kPartialHead = "GET /appSuccess HTTP/1.1\r\n";
};

TEST_F(ConnectionBoundsTest, ANormalClientIsAnsweredBesideMoreSlowAndSilentSocketsThanTheBackEndHolds) {
    constexpr std::size_t kTotal = 48;
    constexpr std::size_t kPerAddress = 16;
    struct Case {
        const char* where;
        std::vector<std::string> from;
        std::size_t held;
    };
    const Case cases[] = {
        {"this machine's own address", kOwn, kTotal},
        // All but this machine's share.
        {"other addresses", kOthers, kTotal - kPerAddress},
        {"both", {"127.0.0.1", "127.0.0.2", "127.0.0.3"}, kTotal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        restartWith(kTotal, kPerAddress);
        const auto alone = medianTime();
        ASSERT_TRUE(alone) << "answered without the slow sockets";
        // Twice as many sockets as the back end holds, each opened again as soon as it is let go.
        SocketFlood flood(server_->port(),
                          {{Kind::silent, kTotal * 2 / 3, c.from},
                           {Kind::head, kTotal * 2 / 3, c.from},
                           {Kind::body, kTotal * 2 / 3, c.from}},
                          20ms);
        const auto beside = medianTime();
        flood.stop();
        ASSERT_TRUE(beside) << "no answer beside the slow sockets (" << flood.reopened() << " reopened)";
        EXPECT_LT(*beside, *alone * 10) << "ms beside the slow sockets against " << *alone << " ms alone";

        // The back end holds exactly as many as it may: the rest were let go. (Each of the normal client's
        // requests took the place of one, which the flood has not necessarily opened again yet.)
        flood.refill();
        const auto& sockets = flood.connections();
        const auto excess = sockets.size() - c.held;
        EXPECT_EQ(closedOf(sockets, excess, 3s), static_cast<int>(excess));
        EXPECT_EQ(closedOf(sockets, excess + 1, 200ms), static_cast<int>(excess)) << "no more";
    }
}

TEST_F(ConnectionBoundsTest, TwoHundredClientsAtOnceLoseNoRequest) {
    // The back end's own bounds, as it starts: 200 clients of this machine, a connection a request, every
    // client connected before any sends, so that all 200 are held at once.
    auto changed = options();
    changed.workers = 2;
    server_->stop();
    ASSERT_FALSE(server_->start(changed));
    const std::vector<std::string> targets = {
        page("dezi/panoinfo/appGetUpshopCitys"),
        "mall/commodity/mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=%E6%A9%99",
        page("dezi/cart2/myAllcart"),
        "appSuccess",
    };
    constexpr int kClients = 200;
    constexpr int kRounds = 3;
    std::atomic<int> failed{0};
    std::barrier connected(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                RawConnection connection(server_->port());
                const bool made = connection.connected();
                connected.arrive_and_wait();
                const auto& target = targets[(i + round) % targets.size()];
                if (!made || !connection.send(request(target)) || statusOf(connection.reply(10s)) != 200)
                    ++failed;
            }
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(failed.load(), 0) << "of " << kClients * kRounds;
}

TEST_F(ConnectionBoundsTest, AHeadAndABodyMustArriveWholeWithinTheirDeadlinesWhateverTheirPace) {
    const auto deadline = 300ms;
    restartWith(64, 16, deadline);
    const std::string form =
        "POST /mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        const char* what;
        const char* from;
        std::string start;
        /// Sent again at every turn; empty: nothing more.
        const char* more;
    };
    const Case cases[] = {
        {"a head's header lines a byte at a time", "127.0.0.2",
         "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n", "x"},
        {"a request line a byte at a time", "127.0.0.3", "GET /appSucc", "x"},
        {"a request line and no more", "127.0.0.4", "GET /appSuccess HTTP/1.1\r\n", ""},
        {"nothing at all", "127.0.0.5", "", ""},
        {"a head a byte at a time from this machine", "127.0.0.1", "GET /appSucc", "x"},
        {"a form's body a byte at a time", "127.0.0.1", form + "Content-Length: 200000\r\n\r\nuserId=", "x"},
        {"a form's body that never comes", "127.0.0.2", form + "Content-Length: 20\r\n\r\n", ""},
        {"chunks of a byte", "127.0.0.1", form + "Transfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n"},
    };
    const auto started = Clock::now();
    Connections slow;
    for (const auto& c : cases) {
        slow.push_back(std::make_unique<RawConnection>(server_->port(), c.from));
        ASSERT_TRUE(slow.back()->connected()) << c.what;
        ASSERT_TRUE(slow.back()->send(c.start)) << c.what;
    }
    // A client of this machine asks again and again on one kept connection meanwhile, for longer than a
    // few deadlines.
    RawConnection kept(server_->port());
    ASSERT_TRUE(kept.connected());
    std::vector<std::optional<Clock::duration>> closedAfter(std::size(cases));
    int answered = 0;
    bool keptClosed = false;
    const auto allClosed = [&] {
        return std::all_of(closedAfter.begin(), closedAfter.end(),
                           [](const auto& t) { return t.has_value(); });
    };
    while ((!allClosed() || Clock::now() - started < 3 * deadline) &&
           Clock::now() - started < 10 * deadline) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (closedAfter[i])
                continue;
            if (slow[i]->closedWithin(0ms))
                closedAfter[i] = Clock::now() - started;
            else if (*cases[i].more != '\0')
                slow[i]->send(cases[i].more);
        }
        if (!kept.send(request("appSuccess")) || statusOf(kept.reply(3s)) != 200)
            break;
        ++answered;
        // The pace of the slow clients; the kept connection must not close meanwhile.
        if ((keptClosed = kept.closedWithin(40ms)))
            break;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(closedAfter[i]) << cases[i].what << ": still open after " << 10 * deadline;
        EXPECT_GE(*closedAfter[i], deadline) << cases[i].what << ": closed before its deadline";
    }
    EXPECT_FALSE(keptClosed) << "the kept connection was let go";
    EXPECT_GE(Clock::now() - started, 3 * deadline) << "after " << answered << " requests";
}

TEST_F(ConnectionBoundsTest, AnotherAddressPastItsShareGivesWayWithinItsOwnConnections) {
    restartWith(16, 4);
    // Each has begun its request, so that a server that hands a connection over only once bytes come has
    // them all.
    auto first = open(1, {"127.0.0.9"}, kPartialHead);
    auto others = open(2, {"127.0.0.10"}, kPartialHead);
    auto more = open(4, {"127.0.0.9"}, kPartialHead);
    EXPECT_EQ(closedOf(first, 1, 2s), 1) << "the longest waiting of its address gives way";
    EXPECT_EQ(closedOf(more, 1, 200ms), 0);
    EXPECT_EQ(closedOf(others, 1, 0ms), 0) << "another address's, older, is held";
    for (const char* from : {"127.0.0.10", "127.0.0.1"})
        EXPECT_TRUE(answered(from)) << from;
}

TEST_F(ConnectionBoundsTest, StrangersCannotTakeTheShareOfThisMachinesOwnClients) {
    constexpr std::size_t kTotal = 16;
    constexpr std::size_t kShare = 4;
    restartWith(kTotal, kShare);
    // Other addresses, each up to its share, as many as it takes to fill every connection there is: they
    // hold all but this machine's share between them.
    auto taken = open(kTotal, {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"}, kPartialHead);
    EXPECT_EQ(closedOf(taken, kShare, 2s), static_cast<int>(kShare));
    EXPECT_EQ(closedOf(taken, kShare + 1, 200ms), static_cast<int>(kShare)) << "exactly their bound is held";

    // This machine's own clients (the app, the driver, the load bench) have their whole share, without
    // a stranger let go for them.
    auto own = open(kShare - 1, kOwn, kPartialHead);
    EXPECT_TRUE(answered("127.0.0.1"));
    EXPECT_EQ(closedOf(own, 1, 0ms), 0);
    EXPECT_EQ(closedOf(taken, kShare + 1, 200ms), static_cast<int>(kShare));
    // Past the total, the longest waiting of all gives way to them: a stranger's.
    auto more = open(2, kOwn, kPartialHead);
    EXPECT_EQ(closedOf(taken, kShare + 1, 2s), static_cast<int>(kShare + 1));
    EXPECT_EQ(closedOf(own, 1, 0ms), 0);
}

}  // namespace
}  // namespace vomo::test
