#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/RawConnection.h"

namespace vomo::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Connections = std::vector<std::unique_ptr<RawConnection>>;

/// The back end beside clients that hold connections without finishing a request, from other addresses
/// of this machine: it answers the others all the same, lets a slow head go at its deadline, and gives an
/// address only its share of the connections.
class ConnectionBoundsTest : public BackendTest {
  protected:
    void SetUp() override {
        // Hundreds of connections, both of their ends in this process.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < kFilesWanted) {
            files.rlim_cur = std::min<rlim_t>(kFilesWanted, files.rlim_max);
            setrlimit(RLIMIT_NOFILE, &files);
        }
        BackendTest::SetUp();
    }

    void restartWith(const tools::BackendServer::Options& changed) {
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

    /// Whether this process may open both ends of `connections` and of this machine's own share.
    static bool filesFor(std::size_t connections) {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        return files.rlim_cur >= 2 * (connections + tools::BackendServer::kConnectionsPerAddress) + 100;
    }

    /// Whether a request on a new connection from `from` is answered.
    bool answered(const std::string& from) {
        RawConnection connection(server_->port(), from);
        return connection.connected() && connection.send(request("appSuccess")) &&
               statusOf(connection.reply(3s)) == 200;
    }

    static constexpr rlim_t kFilesWanted = 4096;
};

TEST_F(ConnectionBoundsTest, ANormalClientIsAnsweredBesideHundredsOfSlowAndSilentConnections) {
    if (!filesFor(440) ||
        tools::BackendServer::connectionLimit() - tools::BackendServer::kConnectionsPerAddress < 440)
        GTEST_SKIP() << "this process may open too few files for 440 connections and their ends";
    auto changed = options();
    changed.workers = 2;
    // The slow connections are all held while the normal client is timed: it is answered beside them, not
    // once they are let go.
    changed.headDeadline = 60s;
    restartWith(changed);
    const auto home = request(
        page("dezi/app/index_page/getPageDataV2", {{"latitude", "20.030000"}, {"longitude", "110.340000"}}));
    // The median time of a few requests, each on a new connection from this machine's address as the app's
    // are; none when one had no whole reply within a few seconds.
    const auto medianTime = [&]() -> std::optional<double> {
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
    };
    const auto alone = medianTime();
    ASSERT_TRUE(alone) << "answered without the slow connections";

    // Slow clients: a request line and the first byte of a header, then nothing more for now (a server
    // thread that reads a head waits for the rest). Silent ones: connected, nothing sent.
    auto slow = open(140, {"127.0.0.2", "127.0.0.3"}, "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\nX");
    auto silent = open(300, {"127.0.0.4", "127.0.0.5", "127.0.0.6"}, "");
    for (auto& connection : slow)
        connection->send("-");

    const auto beside = medianTime();
    ASSERT_TRUE(beside) << "no answer beside 140 slow and 300 silent connections";
    EXPECT_LT(*beside, *alone * 10) << "ms beside the slow connections against " << *alone << " ms alone";
    EXPECT_EQ(closedOf(slow, 1, 0ms), 0) << "the slow connections were held meanwhile";
    EXPECT_EQ(closedOf(silent, 1, 0ms), 0) << "the silent connections were held meanwhile";
}

TEST_F(ConnectionBoundsTest, AHeadMustArriveWholeWithinItsDeadlineWhateverItsPace) {
    auto changed = options();
    changed.headDeadline = 300ms;
    restartWith(changed);
    struct Case {
        const char* what;
        const char* from;
        const char* start;
        bool trickles;  // a byte more at every turn
    };
    const Case cases[] = {
        {"a head's header lines a byte at a time", "127.0.0.2",
         "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n", true},
        {"a request line a byte at a time", "127.0.0.3", "GET /appSucc", true},
        {"a request line and no more", "127.0.0.4", "GET /appSuccess HTTP/1.1\r\n", false},
        {"nothing at all", "127.0.0.5", "", false},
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
    while ((!allClosed() || Clock::now() - started < 3 * changed.headDeadline) &&
           Clock::now() - started < 10 * changed.headDeadline) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (closedAfter[i])
                continue;
            if (slow[i]->closedWithin(0ms))
                closedAfter[i] = Clock::now() - started;
            else if (cases[i].trickles)
                slow[i]->send("x");
        }
        if (!kept.send(request("appSuccess")) || statusOf(kept.reply(3s)) != 200)
            break;
        ++answered;
        // The pace of the slow clients; the kept connection must not close meanwhile.
        if ((keptClosed = kept.closedWithin(40ms)))
            break;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(closedAfter[i]) << cases[i].what << ": still open after " << 10 * changed.headDeadline;
        EXPECT_GE(*closedAfter[i], changed.headDeadline) << cases[i].what << ": closed before its deadline";
    }
    EXPECT_FALSE(keptClosed) << "the kept connection was let go";
    EXPECT_GE(Clock::now() - started, 3 * changed.headDeadline) << "after " << answered << " requests";
}

TEST_F(ConnectionBoundsTest, OneAddressHoldsABoundedShareOfTheConnections) {
    auto changed = options();
    changed.headDeadline = 60s;
    restartWith(changed);
    const auto share = tools::BackendServer::kConnectionsPerAddress;
    // Each has begun its request, so that a server that hands a connection over only once bytes come has
    // them all.
    auto one = open(share + 1, {"127.0.0.9"}, "GET /appSuccess HTTP/1.1\r\n");
    EXPECT_EQ(closedOf(one, 1, 2s), 1) << "the connection past the share is refused";

    for (const char* other : {"127.0.0.10", "127.0.0.1"})
        EXPECT_TRUE(answered(other)) << other;
    EXPECT_EQ(closedOf(one, 2, 0ms), 1) << "only the connection past the share is refused";
}

TEST_F(ConnectionBoundsTest, StrangersCannotTakeTheConnectionsOfThisMachinesOwnClients) {
    auto changed = options();
    changed.headDeadline = 60s;
    restartWith(changed);
    const auto share = tools::BackendServer::kConnectionsPerAddress;
    const auto total = tools::BackendServer::connectionLimit();
    if (!filesFor(total))
        GTEST_SKIP() << "this process may open too few files for " << total << " connections and their ends";
    // Other addresses, each up to its share, as many as it takes to fill every connection there is.
    std::vector<std::string> strangers;
    for (std::size_t i = 0; i < total / share; ++i)
        strangers.push_back("127.0.1." + std::to_string(i + 1));
    auto taken = open(strangers.size() * share, strangers, "GET /appSuccess HTTP/1.1\r\n");
    EXPECT_EQ(closedOf(taken, share, 2s), static_cast<int>(share)) << "the strangers' last share is refused";

    // This machine's own clients (the app, the driver, the load bench) still have their whole share.
    auto own = open(share - 1, {"127.0.0.1"}, "GET /appSuccess HTTP/1.1\r\n");
    EXPECT_TRUE(answered("127.0.0.1"));
    EXPECT_EQ(closedOf(own, 1, 0ms), 0);
    EXPECT_EQ(closedOf(taken, share + 1, 0ms), static_cast<int>(share));
}

}  // namespace
}  // namespace vomo::test
