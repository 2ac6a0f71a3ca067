#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/ComesTo.h"
#include "tests/tools/backend/LoggedCount.h"
#include "tests/tools/backend/PacedReaders.h"
#include "tests/tools/backend/PacedUpload.h"
#include "tests/tools/backend/RawConnection.h"
#include "tests/tools/backend/SocketFlood.h"
#include "tests/tools/backend/TcpTable.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/Database.h"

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
    /// whose deadlines are far away unless `deadline` is given, and whose connections may be silent for a
    /// minute, and kept for as long (the deadlines, not the silence, are what the tests look at).
    void restartWith(std::size_t connections, std::size_t perAddress,
                     std::chrono::milliseconds deadline = 60s) {
        auto changed = options();
        changed.workers = 2;
        changed.connections = connections;
        changed.connectionsPerAddress = perAddress;
        changed.headDeadline = deadline;
        changed.bodyDeadline = deadline;
        changed.idleSeconds = 60;
        changed.keepAliveSeconds = 60;
        restart(changed);
    }

    /// `count` connections, from `addresses` in turn, each made (or the test fails) and sent `start` before
    /// the next is begun.
    Connections open(std::size_t count, const std::vector<std::string>& addresses, const std::string& start) {
        Connections made;
        for (std::size_t i = 0; i < count; ++i) {
            made.push_back(std::make_unique<RawConnection>(server_->port(), addresses[i % addresses.size()]));
            EXPECT_TRUE(made.back()->connected());
            EXPECT_TRUE(start.empty() || made.back()->send(start));
        }
        return made;
    }

    static std::string request(const std::string& target) {
        return "GET /" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + kAppUserAgent + "\r\n\r\n";
    }

    /// A form posted to `target`, its connection to close after the reply.
    static std::string formOnce(const std::string& target, const std::string& body) {
        return "POST /" + target +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: "
               "application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    /// A new member's registration, its connection to close after the reply.
    static std::string registration(const std::string& mobile) {
        return formOnce("mobi/ssoReg.do", "mobile=" + mobile + "&password=secret1");
    }

    bool registered(const std::string& mobile) {
        return !server_->database().queryOne("SELECT id FROM members WHERE mobile = ?", {mobile}).is_null();
    }

    /// Whether a request on a new connection from `from` is answered.
    bool answered(const std::string& from) {
        RawConnection connection(server_->port(), from);
        return connection.connected() && connection.send(request("appSuccess")) &&
               statusOf(connection.reply(3s)) == 200;
    }

    /// Whether the back end comes to hold `count` connections within a few seconds (it takes and lets go of
    /// connections on threads of its own).
    bool holds(std::size_t count) {
        return comesTo([this] { return server_->connectionsHeld(); }, count);
    }

    static std::size_t openOf(const Connections& connections) {
        return static_cast<std::size_t>(std::count_if(connections.begin(), connections.end(),
                                                      [](const auto& c) { return !c->closedWithin(0ms); }));
    }

    /// Waits until the back end holds the sockets of `connections` that are open and no others.
    void settle(const Connections& connections) {
        // (Those open change as the back end lets some go: each look counts them again.)
        comesTo([&] { return server_->connectionsHeld() == openOf(connections); }, true);
    }

    /// More sockets than the back end holds, of `kind` (that never read), each opened again as soon as it is
    /// let go, all the while the app asks; beside them, clients of small buffers read pictures at a pace,
    /// their windows opening again a few kilobytes at a time: some held and reading before the flood begins,
    /// some that connect while it runs. Every request of the app's is answered, and every reader reads every
    /// reply whole.
    void floodWhileTheAppAsks(Kind kind) {
        constexpr std::size_t kTotal = 16;
        constexpr std::size_t kAsks = 3;
        struct Readers {
            std::size_t count;
            std::size_t bytesPerSecond;
            int receiveBuffer;
        };
        // (A buffer asked of 16 KB is 32 KB: its client takes what it is sent in steps of 16 KB, up to five
        // seconds apart at 4.5 KB/s.)
        const Readers smallBuffers[] = {
            {1, 6000, 2048}, {2, 4500, 4096}, {1, 4500, 16384}, {1, 6000, 16384}, {1, 10000, 16384}};
        const Readers comingLater[] = {{1, 4500, 4096}, {1, 4500, 16384}};
        restartWith(kTotal, 16);
        std::vector<std::unique_ptr<PacedReaders>> readers;
        for (const auto& group : smallBuffers) {
            readers.push_back(std::make_unique<PacedReaders>(server_->port(), group.count, "127.0.0.1",
                                                             group.bytesPerSecond, group.receiveBuffer));
        }
        for (const auto& group : readers)
            ASSERT_TRUE(group->readAtLeast(1, 10s));
        SocketFlood flood(server_->port(), {{kind, kTotal, kOwn}}, 20ms);
        // This machine's client asks for a page on a new connection, as the app does, one request after
        // another: each waits for a place, as long as the flood's sockets it came behind take to show that
        // they read nothing, and is answered. Meanwhile more readers connect.
        for (std::size_t asked = 0; asked < kAsks; ++asked) {
            RawConnection connection(server_->port());
            ASSERT_TRUE(connection.connected());
            ASSERT_TRUE(connection.send(request(page("dezi/panoinfo/appGetUpshopCitys"))));
            for (const auto& group : comingLater) {
                if (asked < 2)
                    readers.push_back(std::make_unique<PacedReaders>(server_->port(), group.count,
                                                                     "127.0.0.1", group.bytesPerSecond,
                                                                     group.receiveBuffer, 12));
            }
            ASSERT_EQ(statusOf(connection.reply(60s)), 200)
                << "after " << asked << " requests answered, " << flood.opened() << " sockets opened";
        }
        // Those that came during the flood read beside it.
        for (const auto& group : readers)
            EXPECT_TRUE(group->readAtLeast(2, 60s));
        flood.stop();
        // Once nothing comes any more, the rest is read at once: a connection let go shows by then.
        for (std::size_t i = 0; i < readers.size(); ++i) {
            readers[i]->finish(60s);
            EXPECT_EQ(readers[i]->cutMidReply(), 0u)
                << "readers " << i << ": " << readers[i]->replies() << " replies read";
            EXPECT_EQ(readers[i]->closedBetweenReplies(), 0u)
                << "readers " << i << ": " << readers[i]->replies() << " replies read";
            const auto count = i < std::size(smallBuffers) ? smallBuffers[i].count : 1;
            EXPECT_EQ(readers[i]->readWhole(), count) << "readers " << i;
        }
    }

    static constexpr const char* kPartialHead = "GET /appSuccess HTTP/1.1\r\n";
};

TEST_F(ConnectionBoundsTest, ClientsAtWorkGetThroughBesideMoreIdleSlowAndNeverReadingSocketsThanItHolds) {
    constexpr std::size_t kTotal = 48;
    constexpr std::size_t kPerAddress = 16;
    const std::vector<std::string> kBoth = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
    // Twice as many sockets as the back end holds that are silent or send a byte now and then, each opened
    // again as soon as it is let go.
    const auto idleAndSlow = [](const std::vector<std::string>& from) {
        return std::vector<SocketFlood::Sockets>{{Kind::silent, kTotal * 2 / 3, from},
                                                 {Kind::head, kTotal * 2 / 3, from},
                                                 {Kind::body, kTotal * 2 / 3, from}};
    };
    // Sockets that never read their replies, a quarter as many as the back end holds every fifth of a
    // second, however many it has let go.
    const auto neverReading = [](const std::vector<std::string>& from) {
        return std::vector<SocketFlood::Sockets>{{Kind::neverReads, kTotal / 4, from, 10}};
    };
    const auto both = [](std::vector<SocketFlood::Sockets> a, const std::vector<SocketFlood::Sockets>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<SocketFlood::Sockets> flood;
        /// How many connections the back end holds once the flood stops (all but this machine's share, from
        /// other addresses alone); 0: not looked at.
        std::size_t held;
        /// An upload comes at 50 KB/s meanwhile, from this address, until the flood has opened twice as many
        /// sockets as the back end holds; none for empty.
        std::string upload;
        /// So many clients of this machine read pictures at 45 KB/s meanwhile, each on one connection.
        std::size_t readers = 0;
    };
    const Case cases[] = {
        {"idle and slow sockets from this machine's own address", idleAndSlow(kOwn), kTotal, ""},
        {"idle and slow sockets from other addresses", idleAndSlow(kOthers), kTotal - kPerAddress, ""},
        {"idle and slow sockets from both", idleAndSlow(kBoth), kTotal, ""},
        {"never-reading sockets from this machine's own address", neverReading(kOwn), 0, ""},
        {"never-reading sockets from other addresses", neverReading(kOthers), 0, ""},
        {"an upload from this machine beside all of them", both(idleAndSlow(kOwn), neverReading(kOwn)), 0,
         "127.0.0.1"},
        // (From an address of its own: its share is the other addresses', at work with the flood's.)
        {"an upload from another address beside all of them",
         both(idleAndSlow(kOthers), neverReading(kOthers)), 0, "127.0.0.7"},
        // As many as it holds, their windows opening again in steps of about a hundred kilobytes, seconds
        // apart: the sockets that come meanwhile wait.
        {"clients reading pictures at 45 KB/s beside never-reading sockets", neverReading(kOwn), 0, "",
         kTotal},
    };
    const auto home = request(
        page("dezi/app/index_page/getPageDataV2", {{"latitude", "20.030000"}, {"longitude", "110.340000"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartWith(kTotal, kPerAddress);
        std::optional<PacedUpload> upload;
        if (!c.upload.empty()) {
            // Held and begun before the flood begins: a new connection may find every one within its bound at
            // work (being handled, or about to be, as the never-reading sockets' requests are), and wait, or,
            // from another address past its share, be refused. What is looked at is that an upload on its way
            // is never cut for the flood. It goes on until the flood has come to its worst (for 20 s at most:
            // as much as the back end reads).
            upload.emplace(server_->port(), c.upload, tools::BackendServer::kLargestBody, 50000);
            upload->begunWithin(10s);
            ASSERT_TRUE(holds(1));
        }
        std::optional<PacedReaders> readers;
        if (c.readers > 0) {
            // Held and reading before the flood begins, as the upload is; a newcomer may wait.
            readers.emplace(server_->port(), c.readers, "127.0.0.1", 45000);
            ASSERT_TRUE(readers->readAtLeast(1, 10s));
            ASSERT_TRUE(holds(c.readers));
        }
        SocketFlood flood(server_->port(), c.flood, 20ms);
        if (readers) {
            // Each is in the middle of a reply most of the time, and its window closed.
            ASSERT_TRUE(flood.openedAtLeast(2 * kTotal, 10s));
            EXPECT_TRUE(readers->readAtLeast(6, 10s));
            // Once nothing comes any more, the rest is read at once: a connection let go shows by then.
            flood.stop();
            readers->finish(30s);
            EXPECT_EQ(readers->cutMidReply(), 0u) << readers->replies() << " replies read";
            EXPECT_EQ(readers->closedBetweenReplies(), 0u);
            EXPECT_EQ(readers->readWhole(), c.readers);
        }
        if (upload) {
            ASSERT_TRUE(flood.openedAtLeast(2 * kTotal, 20s));
            EXPECT_TRUE(upload->finish())
                << "all of the upload was sent before the flood had opened " << 2 * kTotal << " sockets";
            EXPECT_EQ(upload->status(), 200) << "the upload is not cut (" << upload->sent() << " bytes sent)";
        }
        // Meanwhile this machine's client asks for the home page on a new connection a request, as the app
        // does, each time the flood has opened a quarter as many sockets as the back end holds, until it has
        // opened twice as many: each is answered, the flood going on. (Beside the upload it does not ask:
        // every connection may be at work at once for a while, when a new one waits.) A new connection waits
        // for a place while every one is taken, in the order it came, and its request is read once it has
        // one. The client's connections are kept, so that the back end's count is known.
        //
        // It waits its turn behind the flood's sockets that came before it, a round of as many as the back
        // end holds at a time: each holds its place until it shows that it reads nothing (a client of 2 KB,
        // within a second of quiet, looked at four times a second) after its first reply was made, which a
        // machine of half the speed takes as long again to do. Never-reading sockets come in waves, however
        // many have been let go: where the machine lets them go slower than they come, more of them are ahead
        // of each request than of the one before, and its wait follows from how many, not from a time.
        constexpr auto kTurn = 2s;
        Connections asked;
        for (std::size_t step = 1; !upload && !readers && step <= 8; ++step) {
            ASSERT_TRUE(flood.openedAtLeast(step * kTotal / 4, 10s)) << flood.opened() << " sockets opened";
            asked.push_back(std::make_unique<RawConnection>(server_->port()));
            auto& connection = *asked.back();
            ASSERT_TRUE(connection.connected());
            ASSERT_TRUE(connection.send(home));
            // (Those opened since it connected are counted too, though behind it.)
            const auto ahead = flood.unheard();
            const auto wait = 30s + kTurn * static_cast<int>((ahead + kTotal - 1) / kTotal);
            const auto askedAt = Clock::now();
            const auto got = connection.reply(wait);
            ASSERT_EQ(statusOf(got), 200)
                << "after " << step - 1 << " requests answered, " << flood.opened() << " sockets opened, "
                << ahead << " of them unanswered when it asked; "
                << (connection.closedWithin(0ms) ? "closed" : "still open") << " after "
                << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - askedAt).count()
                << " ms of a wait of " << std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
        }
        asked.clear();
        flood.stop();
        if (c.held == 0)
            continue;
        // The back end holds exactly as many as it may; the rest were let go, or wait until those held give
        // way. (Where it holds fewer, sockets let go are opened again, one at a time, each taken in or let go
        // before the next, until it holds as many: a stranger past its address's share whose own address's
        // connections are all at work, just taken in, may have been refused.)
        settle(flood.connections());
        flood.refill([&] {
            settle(flood.connections());
            return server_->connectionsHeld() >= c.held;
        });
        const auto& sockets = flood.connections();
        const auto excess = sockets.size() - c.held;
        EXPECT_EQ(closedOf(sockets, excess, 10s), static_cast<int>(excess));
        EXPECT_TRUE(holds(c.held)) << server_->connectionsHeld() << " held";
    }
}

TEST_F(ConnectionBoundsTest, TwoHundredClientsAtOnceLoseNoRequest) {
    // The back end's own bounds, as it starts: 200 clients of this machine, a connection a request, every
    // client connected before any sends, so that all 200 are held at once. (A loaded machine may take
    // seconds to connect them all: a head's deadline far past that, so that what is looked at is no
    // connection silent past it.)
    auto changed = options();
    changed.workers = 2;
    changed.headDeadline = 60s;
    restart(changed);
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
    // Silent connections of another address (those that give way first), then connections of one address
    // that have begun their requests, up to its share; each held before the next is opened, as the event
    // loop's two threads may take them in any order. One more of that address: one of its own gives way.
    auto others = open(2, {"127.0.0.10"}, "");
    ASSERT_TRUE(holds(2));
    Connections own;
    for (std::size_t held = 3; held <= 6; ++held) {
        own.push_back(std::move(open(1, {"127.0.0.9"}, kPartialHead).front()));
        ASSERT_TRUE(holds(held));
    }
    own.push_back(std::move(open(1, {"127.0.0.9"}, kPartialHead).front()));
    EXPECT_EQ(closedOf(own, 1, 5s), 1) << "one of its own address's gives way";
    EXPECT_TRUE(holds(6));
    EXPECT_EQ(closedOf(own, 2, 0ms), 1);
    EXPECT_EQ(closedOf(others, 1, 0ms), 0) << "another address's, silent, is held";
    for (const char* from : {"127.0.0.10", "127.0.0.1"})
        EXPECT_TRUE(answered(from)) << from;
}

TEST_F(ConnectionBoundsTest, StrangersCannotTakeTheShareOfThisMachinesOwnClients) {
    constexpr std::size_t kTotal = 16;
    constexpr std::size_t kShare = 4;
    restartWith(kTotal, kShare);
    // Silent connections of other addresses, each up to its share, as many as it takes to fill every
    // connection there is: they hold all but this machine's share between them.
    auto taken = open(kTotal, {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"}, "");
    EXPECT_EQ(closedOf(taken, kShare, 2s), static_cast<int>(kShare));
    EXPECT_TRUE(holds(kTotal - kShare)) << "exactly their bound is held";

    // This machine's own clients (the app, the driver, the load bench) have their whole share, without
    // a stranger let go for them.
    auto own = open(kShare - 1, kOwn, "");
    EXPECT_TRUE(answered("127.0.0.1"));
    EXPECT_TRUE(holds(kTotal - 1));
    EXPECT_EQ(closedOf(own, 1, 0ms), 0);
    EXPECT_EQ(closedOf(taken, kShare + 1, 0ms), static_cast<int>(kShare));
    // Past the total, the one of all that has waited longest without sending gives way to them: a
    // stranger's.
    auto more = open(2, kOwn, "");
    EXPECT_EQ(closedOf(taken, kShare + 1, 2s), static_cast<int>(kShare + 1));
    EXPECT_TRUE(holds(kTotal));
    EXPECT_EQ(closedOf(own, 1, 0ms), 0);
}

TEST_F(ConnectionBoundsTest, NoRequestIsDoneForAClientWhoseConnectionWasLetGo) {
    // Far more clients than the back end holds, each with its whole request in one write, its connection to
    // close after the reply: a connection let go for a newer one may already have its request read, and it is
    // not done (its client, told nothing, takes it as not done and may send it again).
    restartWith(16, 16);
    constexpr int kClients = 400;
    const auto login = [](int i) {
        return formOnce("mobi/sso-login.do",
                        "mobile=" + std::to_string(13500000000LL + i) + "&password=wrong");
    };
    Connections clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<RawConnection>(server_->port()));
    for (int i = 0; i < kClients; ++i) {
        if (clients[i]->connected())
            clients[i]->send(login(i));
    }
    int answered = 0;
    for (auto& client : clients)
        answered += statusOf(client->reply(10s)) == 200 ? 1 : 0;
    const auto stored = server_->database().queryOne(
        "SELECT COUNT(DISTINCT mobile) AS n FROM login_failures WHERE mobile LIKE '135%'");
    EXPECT_EQ(stored["n"], answered) << "failed logins stored, of " << answered << " answered";
}

TEST_F(ConnectionBoundsTest, NothingIsDoneForAClientThatLeftWhileItWaitedForAPlace) {
    // Every place at work (uploads at a pace), new members register on new connections, which wait in the
    // backlog, and their clients give up before they have a place, as the app's HTTP client does after its
    // wait: each closes its socket, shuts its sending side, or resets. Each takes its registration as not
    // done, and asks again once the back end has room: it must then be registered, not told that its number
    // is taken.
    constexpr std::size_t kTotal = 4;
    restartWith(kTotal, kTotal);
    platform::foundation::LogCapture captured;
    std::vector<std::unique_ptr<PacedUpload>> uploads;
    for (std::size_t i = 0; i < kTotal; ++i) {
        uploads.push_back(std::make_unique<PacedUpload>(server_->port(), "127.0.0.1",
                                                        tools::BackendServer::kLargestBody, 50000));
    }
    for (const auto& upload : uploads)
        upload->begunWithin(10s);
    ASSERT_TRUE(holds(kTotal));
    struct Case {
        const char* what;
        std::string mobile;
        Leaving how;
        /// Its request is read once its connection is taken in, and let go unhandled as its client's: the
        /// log counts it as not done.
        bool read;
    };
    const Case cases[] = {
        {"closes its socket", "13910000001", Leaving::closes, true},
        // (No client of this back end does so: one that sends its request and then shuts its sending side is
        // taken as one that left.)
        {"shuts its sending side", "13910000002", Leaving::shutsItsSendingSide, true},
        // The kernel ends a connection reset while it waits, and the event loop lets it go as it takes it in,
        // before it reads its request: what this row looks at is that nothing is done for it, and that its
        // retry is answered. (`TcpProgressTest` sees a reset told as a client that left.)
        {"resets", "13910000003", Leaving::resets, false},
    };
    std::vector<int> ports;
    // (Open until the end: its client reads on.)
    std::vector<std::unique_ptr<RawConnection>> halfClosed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto connection = std::make_unique<RawConnection>(server_->port());
        ASSERT_TRUE(connection->connected());
        ASSERT_TRUE(connection->send(registration(c.mobile)));
        // Its whole request is in the back end's socket, waiting with it.
        ASSERT_TRUE(connection->delivered(10s));
        const int port = connection->localPort();
        ports.push_back(port);
        leave(connection, c.how);
        if (connection)
            halfClosed.push_back(std::move(connection));
        // The back end's end has its client's FIN behind the request (or is gone, reset), not yet taken in.
        std::optional<TcpTable::Socket> end;
        for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
            end = TcpTable::find(server_->port(), port);
            if (c.how == Leaving::resets ? !end : end && end->state == TcpTable::kCloseWait)
                break;
            std::this_thread::yield();
        }
        if (c.how == Leaving::resets) {
            ASSERT_FALSE(end) << "its end in state " << end->state;
        } else {
            ASSERT_TRUE(end && end->state == TcpTable::kCloseWait);
            ASSERT_FALSE(end->held) << "taken in before its client left: a place was free";
        }
    }
    // The uploads end: places free, and the back end takes in those that waited.
    for (const auto& upload : uploads) {
        EXPECT_TRUE(upload->finish());
        EXPECT_EQ(upload->status(), 200);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        bool closed = false;
        for (const auto until = Clock::now() + 30s; !closed && Clock::now() < until;
             std::this_thread::yield())
            closed = !TcpTable::find(server_->port(), ports[i]);
        EXPECT_TRUE(closed) << cases[i].what << ": still held";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(registered(c.mobile)) << "registered for a client that had left";
        RawConnection again(server_->port());
        ASSERT_TRUE(again.connected());
        ASSERT_TRUE(again.send(registration(c.mobile)));
        const auto reply = again.reply(10s);
        EXPECT_EQ(statusOf(reply), 200);
        EXPECT_NE(reply.find("注册成功"), std::string::npos) << reply.substr(0, 2000);
    }
    // What the log counted and has not said yet, it says as the back end stops.
    server_->stop();
    const auto read = std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.read; });
    EXPECT_EQ(loggedCount(captured.lines(), " request(s) not done"), read);
    EXPECT_EQ(loggedCount(captured.lines(), " connection(s) ended in trouble"), 0)
        << "a request let go unhandled said as trouble";
}

TEST_F(ConnectionBoundsTest, ClientsThatLeftWhileTheyWaitedKeepNoLivingNewcomerOutOfTheBacklog) {
    // Every place is held by a client of this machine that asked for two hundred pictures at once and reads
    // none of them (with the usual buffer), each judged stalled: a newcomer counted as waiting makes them
    // give way. Clients that each send a registration and leave at once, as the app's client does when it
    // gives up, then wait in the backlog; then this machine's client asks on a new connection, as the app
    // does, waiting for its connection as long as the app's client waits for a reply.
    //  - Where the backlog has room, those that left make nobody give way: the newcomer does (one held gives
    //    way for it, and the event loop takes in those ahead of it, lets each go unhandled, then takes it).
    //  - Where they fill it, the kernel drops every newcomer's handshake, and no living newcomer is ever
    //    counted: those that left make room as any connection waiting does, else the never-readers hold their
    //    places to their replies' deadline (two minutes here), and the newcomer waits outside.
    // Either way the newcomer is answered, no registration is done, and the log says each as not done, not
    // as an internal error.
    constexpr std::size_t kTotal = 8;
    // (The kernel's queue holds one more than its bound.)
    constexpr std::size_t kBacklog = 8;
    struct Case {
        const char* what;
        std::size_t left;
        bool full;
    };
    const Case cases[] = {
        {"the backlog has room", kBacklog - 2, false},
        {"the backlog is full", kBacklog + 1, true},
    };
    std::string pictures;
    for (int i = 0; i < 200; ++i)
        pictures += "GET /o2o_img/goods/unnamed.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    long long nextMobile = 13920000001LL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = options();
        changed.workers = 2;
        changed.connections = kTotal;
        changed.connectionsPerAddress = kTotal;
        changed.listenBacklog = kBacklog;
        changed.idleSeconds = 120;
        changed.replyDeadline = 120s;
        restart(changed);
        platform::foundation::LogCapture captured;
        auto neverReading = open(kTotal, kOwn, pictures);
        ASSERT_TRUE(comesTo([this] { return server_->connectionsStalled(); }, kTotal, 30s))
            << server_->connectionsStalled() << " stalled";
        std::vector<std::string> mobiles;
        for (std::size_t i = 0; i < c.left; ++i) {
            mobiles.push_back(std::to_string(nextMobile++));
            ASSERT_NE(sendAndLeave(server_->port(), registration(mobiles.back())), 0);
        }
        RawConnection newcomer(server_->port());
        ASSERT_TRUE(newcomer.connected(20s)) << "no connection made";
        ASSERT_TRUE(newcomer.send(request("appSuccess")));
        EXPECT_EQ(statusOf(newcomer.reply(20s)), 200);
        const auto letGo =
            std::count_if(neverReading.begin(), neverReading.end(), [&](const auto& connection) {
                const auto end = TcpTable::find(server_->port(), connection->localPort());
                return !end || end->state != TcpTable::kEstablished;
            });
        // (Where the backlog has room, more than one may give way only where the event loop takes those ahead
        // of the newcomer slower than the watch looks, four times a second.)
        if (c.full)
            EXPECT_EQ(letGo, static_cast<std::ptrdiff_t>(kTotal)) << "as many wait as there are places";
        else
            EXPECT_LT(letGo, static_cast<std::ptrdiff_t>(c.left))
                << "never-readers gave way for clients that left";
        for (const auto& mobile : mobiles)
            EXPECT_FALSE(registered(mobile)) << mobile << " registered for a client that had left";
        // The log says the rest as the back end stops (the never-readers gone, it waits for nothing).
        neverReading.clear();
        server_->stop();
        EXPECT_EQ(loggedCount(captured.lines(), " request(s) not done"), static_cast<int>(c.left));
        EXPECT_EQ(loggedCount(captured.lines(), " connection(s) ended in trouble"), 0)
            << "a request let go unhandled said as trouble";
    }
}

TEST_F(ConnectionBoundsTest, AKeptConnectionsNextRequestIsAnsweredBesideAChurnOfIdleSockets) {
    // Clients of this machine that each keep one connection and ask again a fifth of a second after each
    // reply, as the app's screens do, beside three times as many idle sockets as the back end holds from the
    // same address, each opened again as soon as it is let go: a request that comes on a kept connection is
    // never closed unanswered for a newcomer (its head came whole after a silence: it is no slow head).
    constexpr std::size_t kTotal = 48;
    constexpr int kClients = 24;
    constexpr int kRequestsEach = 16;
    constexpr int kFirstTries = 8;
    restartWith(kTotal, 16);
    SocketFlood flood(server_->port(), {{Kind::silent, kTotal * 3, kOwn}}, 20ms);
    std::atomic<int> answered{0};
    std::atomic<int> unanswered{0};
    std::atomic<int> closedWhileKept{0};
    std::atomic<int> askedAgain{0};
    std::mutex firstFailureMutex;
    std::string firstFailure;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            std::unique_ptr<RawConnection> connection;
            const auto ask = [&] {
                return connection->connected() && connection->send(request("appSuccess"))
                           ? statusOf(connection->reply(10s))
                           : -1;
            };
            // A connection that has sent nothing is as idle as the flood's sockets and gives way as readily:
            // a loaded machine may put the client off between its connect and its first request. It then asks
            // on another; what is judged is the connection kept after a reply.
            int status = 0;
            for (int tries = 0; tries < kFirstTries && status != 200; ++tries) {
                askedAgain += tries > 0 ? 1 : 0;
                connection = std::make_unique<RawConnection>(server_->port());
                status = ask();
            }
            for (int asked = 1;; ++asked) {
                if (status != 200) {
                    std::lock_guard lock(firstFailureMutex);
                    if (firstFailure.empty())
                        firstFailure = "request " + std::to_string(asked) + " of a connection " +
                                       (status == -1  ? std::string("not sent")
                                        : status == 0 ? std::string("closed unanswered")
                                                      : "answered " + std::to_string(status));
                    ++unanswered;
                    return;
                }
                ++answered;
                if (asked == kRequestsEach)
                    return;
                // The pause before the next request; the connection stays open meanwhile.
                if (connection->closedWithin(200ms)) {
                    ++closedWhileKept;
                    return;
                }
                status = ask();
            }
        });
    }
    for (auto& client : clients)
        client.join();
    // How many first requests were asked again on a new connection (none, on a machine that sends them as
    // soon as it has connected).
    RecordProperty("firstRequestsAskedAgain", askedAgain.load());
    std::cout << "first requests asked again on a new connection: " << askedAgain.load() << " of " << kClients
              << "\n";
    EXPECT_EQ(unanswered.load(), 0) << answered.load() << " answered, " << flood.opened()
                                    << " sockets opened; the first unanswered: " << firstFailure
                                    << "; first requests asked again: " << askedAgain.load();
    EXPECT_EQ(closedWhileKept.load(), 0);
    EXPECT_EQ(answered.load(), kClients * kRequestsEach);
}

TEST_F(ConnectionBoundsTest,
       NeverReadingSocketsOfTheSystemsBufferThatKeepReopeningKeepNeitherTheAppNorReadersOut) {
    // Each takes some 130 KB at once, what a client reading 4 KB/s takes in half a minute: only the time it
    // then stays quiet tells it from a reader.
    floodWhileTheAppAsks(Kind::neverReadsWithTheSystemsBuffer);
}

TEST_F(ConnectionBoundsTest,
       NeverReadingSocketsOfAWideBufferThatKeepReopeningKeepNeitherTheAppNorReadersOut) {
    // A buffer of 1 MB, which any process may set: each takes some 2 MB at once, and is told within seconds
    // all the same.
    floodWhileTheAppAsks(Kind::neverReadsWithAWideBuffer);
}

TEST_F(ConnectionBoundsTest, AStopWaitsForNoClientThatReadsNothing) {
    // A client that asks for pictures two hundred times at once and reads nothing: once the back end stops, a
    // reply whose client has taken nothing for the idle time (here a second) ends, however much its client
    // may hold and however far its deadline (here a minute).
    struct Case {
        const char* what;
        int receiveBuffer;
    };
    const Case cases[] = {{"of the system's buffer", 0}, {"of a buffer of 1 MB", 1 << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = options();
        changed.workers = 2;
        changed.idleSeconds = 1;
        changed.replyDeadline = 60s;
        restart(changed);
        std::string requests;
        for (int i = 0; i < 200; ++i)
            requests += "GET /o2o_img/goods/unnamed.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        RawConnection never(server_->port(), "127.0.0.1", c.receiveBuffer);
        ASSERT_TRUE(never.connected());
        ASSERT_TRUE(never.send(requests));
        // Its buffer fills, and a reply waits for it: what has come for it stops growing.
        std::size_t unread = 0;
        for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
            const auto before = unread;
            unread = never.unread();
            if (unread >= 64 * 1024 && unread == before)
                break;
            std::this_thread::sleep_for(300ms);
        }
        ASSERT_GE(unread, 64u * 1024);
        auto stopped = std::async(std::launch::async, [&] { server_->stop(); });
        EXPECT_EQ(stopped.wait_for(30s), std::future_status::ready) << "the stop waits for the client";
        stopped.wait();
    }
}

TEST_F(ConnectionBoundsTest, RepliesReadAtAPaceAreCutByNothingWhileTheirClientsWindowsStayShutBetweenSteps) {
    // No flood, and the idle time made a second: clients whose windows stay shut between two steps for
    // longer than that. One of the usual buffer reading 8 KB/s (steps of 64 KB, 8 s apart); one of the usual
    // buffer reading 45 KB/s (2.7 s apart); one of a buffer of 1 MB reading 45 KB/s, asking for 2.5 MB of
    // pictures (2 MB taken at once, then nothing for 8.5 s). Each reads at its pace until it is well within a
    // shut window, the back end's judgement of it made, then reads the rest as it comes.
    auto changed = options();
    changed.workers = 2;
    changed.idleSeconds = 1;
    restart(changed);
    PacedReaders slow(server_->port(), 1, "127.0.0.1", 8000);
    PacedReaders brisk(server_->port(), 1, "127.0.0.1", 45000);
    PacedReaders wide(server_->port(), 1, "127.0.0.1", 45000, 1 << 20, 200);
    // 40 KB at 8 KB/s; 140 KB at 45 KB/s, into the third step; 150 KB at 45 KB/s.
    EXPECT_TRUE(slow.readAtLeast(3, 20s));
    EXPECT_TRUE(brisk.readAtLeast(11, 20s));
    EXPECT_TRUE(wide.readAtLeast(12, 20s));
    for (auto* readers : {&slow, &brisk, &wide}) {
        readers->finish(30s);
        EXPECT_EQ(readers->cutMidReply(), 0u) << readers->replies() << " replies read";
        EXPECT_EQ(readers->closedBetweenReplies(), 0u);
        EXPECT_EQ(readers->readWhole(), 1u);
    }
}

}  // namespace
}  // namespace vomo::test
