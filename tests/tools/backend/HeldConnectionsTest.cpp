#include "tools/backend/HeldConnections.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;
using Admission = HeldConnections::Admission;

std::uint32_t address(const char* text) {
    in_addr parsed{};
    inet_pton(AF_INET, text, &parsed);
    return parsed.s_addr;
}

/// Both ends of a connection: the server's end is what `HeldConnections` holds; the client's end tells
/// whether the server's was shut down.
class Pair {
  public:
    Pair() { socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_); }
    ~Pair() {
        close(ends_[0]);
        close(ends_[1]);
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    int server() const { return ends_[0]; }
    /// The client sends `bytes`, and the event loop reads them (none left in the server's end).
    void sends(const std::string& bytes) const { send(ends_[1], bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void read() const {
        char bytes[4096];
        while (recv(ends_[0], bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        }
    }
    /// Whether the server's end is shut down, waiting for that up to `limit`.
    bool shutWithin(std::chrono::milliseconds limit) const {
        pollfd ready{ends_[1], POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(limit.count())) != 1)
            return false;
        char byte = 0;
        return recv(ends_[1], &byte, 1, MSG_DONTWAIT) == 0;
    }

  private:
    int ends_[2] = {-1, -1};
};

/// Connections by name, held by one `HeldConnections` whose deadlines lie far ahead unless a case says, whose
/// sockets have moved the bytes the test says, on a clock the test moves; newcomers wait as the test says.
class HeldConnectionsTest : public ::testing::Test {
  protected:
    static constexpr std::size_t kTotal = 6;

    void SetUp() override {
        HeldConnections::Limits limits;
        limits.total = kTotal;
        limits.perAddress = 2;
        limits.ownShare = 2;
        limits.own = address("127.0.0.1");
        held_.setLimits(limits);
        held_.setProgress([this](int socket) -> std::optional<TcpProgress::Bytes> {
            std::lock_guard lock(movedMutex_);
            return moved_[socket];
        });
        held_.setNow([this] { return now_.load(); });
        held_.setWaiting([this] { return waiting_.load(); });
        held_.setLeft([this](std::uint32_t from) { left_.push_back(from); });
    }

    Admission admit(const std::string& name, const char* from) {
        auto& pair = pairs_[name];
        pair = std::make_unique<Pair>();
        return held_.admit(pair.get(), pair->server(), address(from), later());
    }
    const void* key(const std::string& name) { return pairs_.at(name).get(); }
    /// The bytes the connection's socket has received so far, and those its client has taken.
    void moved(const std::string& name, std::uint64_t received, std::uint64_t taken = 0) {
        moved(name, TcpProgress::Bytes{received, taken});
    }
    /// All its socket tells.
    void moved(const std::string& name, const TcpProgress::Bytes& bytes) {
        std::lock_guard lock(movedMutex_);
        moved_[pairs_.at(name)->server()] = bytes;
    }
    /// Time passes, the watch looking at the paces as it does.
    void pass(std::chrono::milliseconds span) {
        for (auto left = span; left > 0ms; left -= std::min(left, 250ms)) {
            now_ = now_.load() + std::min(left, 250ms);
            held_.lookAtPaces();
        }
    }
    bool shut(const std::string& name) { return pairs_.at(name)->shutWithin(0ms); }
    /// The names of the connections shut down so far, in name order.
    std::string shutOnes() {
        std::string names;
        for (const auto& [name, pair] : pairs_) {
            if (pair->shutWithin(0ms))
                names += (names.empty() ? "" : " ") + name;
        }
        return names;
    }
    /// A newcomer from this machine waits while every place is taken: one held gives way for it, as the watch
    /// makes room (the watch's own look may be the one), and the event loop takes it in; or none does, and it
    /// waits on. Whether it was taken in.
    bool newcomer(const std::string& name) {
        waiting_ = 1;
        held_.makeRoom();
        waiting_ = 0;
        if (held_.held() >= kTotal)
            return false;
        EXPECT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        return true;
    }
    /// Newcomers from this machine, one after another, each taken in (but where the step says it waits),
    /// whose request comes whole at once and is being handled; with the names of the connections shut down
    /// after each.
    struct Turn {
        const char* name;
        const char* shutSoFar;
        bool waits = false;
    };
    void newcomersInTurn(const std::vector<Turn>& turns) {
        for (const auto& turn : turns) {
            EXPECT_EQ(newcomer(turn.name), !turn.waits) << turn.name;
            EXPECT_EQ(shutOnes(), turn.shutSoFar) << "after " << turn.name;
            if (turn.waits)
                continue;
            held_.begins(key(turn.name));
            held_.handling(key(turn.name));
        }
    }
    static HeldConnections::Clock::time_point later() { return HeldConnections::Clock::now() + 1h; }

    std::map<std::string, std::unique_ptr<Pair>> pairs_;
    std::atomic<HeldConnections::Clock::time_point> now_{HeldConnections::Clock::now()};
    std::atomic<std::size_t> waiting_{0};
    /// The addresses of the clients whose requests were let go as they had left.
    std::vector<std::uint32_t> left_;
    std::mutex movedMutex_;
    std::map<int, TcpProgress::Bytes> moved_;
    // Last, so that it goes first: its watch thread calls back into the members above (the bytes moved, the
    // time) and holds their sockets, until it is stopped.
    HeldConnections held_;
};

TEST_F(HeldConnectionsTest, TheConnectionThatShowsLeastSignOfAClientAtWorkGivesWay) {
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6"})
        EXPECT_EQ(admit(name, "127.0.0.1"), Admission::held) << name << ": no share below the total";
    // Every place is taken, and none waits: none gives way.
    EXPECT_EQ(held_.makeRoom(), 0u);
    EXPECT_EQ(held_.held(), 6u);
    // a1 is being handled; a2 has been kept for its next request for a second; a3's head and a4's body come
    // at a pace; a5's client has taken 60 bytes of its reply while the rest waits; a6 has sent nothing since
    // it was opened.
    held_.begins(key("a1"));
    EXPECT_TRUE(held_.handling(key("a1")));
    held_.replying(key("a2"), later());
    held_.awaitHead(key("a2"), later(), later());
    pass(800ms);
    moved("a3", 40000);
    moved("a4", 30000);
    held_.begins(key("a3"));
    held_.begins(key("a4"));
    held_.awaitBody(key("a4"), later());
    held_.begins(key("a5"));
    EXPECT_TRUE(held_.handling(key("a5")));
    held_.replying(key("a5"), later());
    // (The bytes of a reply's request do not count for the reply.)
    moved("a5", {400, 60, true});
    pass(200ms);
    // Each newcomer's request comes whole at once, and is being handled.
    newcomersInTurn({
        {"n1", "a6"},
        // A reply that moved, too slowly to be at a pace, gives way after the kept connection.
        {"n2", "a2 a6"},
        {"n3", "a2 a5 a6"},
        // A head and a body at a pace, and requests being handled: the newcomer waits.
        {"n4", "a2 a5 a6", true},
    });
    EXPECT_EQ(held_.held(), 6u);
    // A connection let go is never handed over, even where its request was read whole meanwhile.
    EXPECT_FALSE(held_.handling(key("a5")));
    // The head and the body fall to a byte now and then: they give way, the slower first, as many as wait
    // beyond the free places.
    moved("a3", 40010);
    moved("a4", 30010);
    pass(1500ms);
    // (The watch's own look may be the one that makes room.)
    held_.closed(key("n3"));
    waiting_ = 2;
    held_.makeRoom();
    EXPECT_EQ(shutOnes(), "a2 a3 a5 a6");
    EXPECT_EQ(held_.held(), 4u);
    waiting_ = 3;
    held_.makeRoom();
    EXPECT_EQ(shutOnes(), "a2 a3 a4 a5 a6");
    EXPECT_EQ(held_.held(), 3u);
    waiting_ = 0;
}

TEST_F(HeldConnectionsTest, TheWatchMakesRoomAsSoonAsNewcomersWait) {
    // Every place taken, one of them by a connection silent since it was opened: a newcomer waits, and nobody
    // but the watch looks.
    ASSERT_EQ(admit("silent", "127.0.0.1"), Admission::held);
    for (const char* name : {"a2", "a3", "a4", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    now_ = now_.load() + 200ms;
    waiting_ = 1;
    EXPECT_TRUE(pairs_.at("silent")->shutWithin(10s));
    waiting_ = 0;
    EXPECT_EQ(held_.held(), 5u);
    EXPECT_EQ(shutOnes(), "silent");
}

TEST_F(HeldConnectionsTest, AsManyGiveWayAsNewcomersWaitBeyondTheFreePlaces) {
    struct Case {
        const char* what;
        /// Held: so many silent since they were opened, so many being handled.
        std::size_t silent;
        std::size_t atWork;
        std::size_t waiting;
        std::size_t letGo;
    };
    const Case cases[] = {
        {"none waits", 4, 2, 0, 0},
        {"as many wait as places are free", 3, 1, 2, 0},
        {"three wait, none free", 4, 2, 3, 3},
        {"three wait, one free", 4, 1, 3, 2},
        {"more wait than show no client at work", 2, 4, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        held_.stop();
        pairs_.clear();
        for (std::size_t i = 0; i < c.silent; ++i)
            ASSERT_EQ(admit("s" + std::to_string(i), "127.0.0.1"), Admission::held);
        for (std::size_t i = 0; i < c.atWork; ++i) {
            const auto name = "w" + std::to_string(i);
            ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held);
            held_.begins(key(name));
            EXPECT_TRUE(held_.handling(key(name)));
        }
        pass(200ms);
        // (The watch's own look may be the one that makes room.)
        waiting_ = c.waiting;
        held_.makeRoom();
        waiting_ = 0;
        std::size_t shut = 0;
        for (const auto& [name, pair] : pairs_)
            shut += pair->shutWithin(0ms) ? 1 : 0;
        EXPECT_EQ(shut, c.letGo);
        EXPECT_EQ(held_.held(), c.silent + c.atWork - c.letGo);
    }
}

TEST_F(HeldConnectionsTest, ARequestWhoseClientHasLeftIsNotHandedOver) {
    // Two whole requests about to be handed over; the client of one has closed its side since it sent its
    // request (as one that gave up while it waited in the backlog), or reset.
    for (const char* name : {"closed", "reset", "there"}) {
        ASSERT_EQ(admit(name, name == std::string("there") ? "127.0.0.1" : "127.0.0.2"), Admission::held);
        held_.begins(key(name));
    }
    for (const char* name : {"closed", "reset"}) {
        TcpProgress::Bytes left{300};
        left.clientLeft = true;
        moved(name, left);
    }
    moved("there", 300);
    EXPECT_FALSE(held_.handling(key("closed")));
    EXPECT_FALSE(held_.handling(key("reset")));
    EXPECT_TRUE(held_.handling(key("there")));
    EXPECT_EQ(shutOnes(), "closed reset");
    EXPECT_EQ(held_.held(), 1u);
    EXPECT_EQ(held_.strangers(), 0u);
    EXPECT_EQ(left_, (std::vector<std::uint32_t>{address("127.0.0.2"), address("127.0.0.2")}));
}

TEST_F(HeldConnectionsTest, AConnectionWhoseHandshakeWasRetriedHasLongerForItsFirstBytes) {
    // The backlog was full as "retried" connected: the kernel sent its side of the handshake again, and may
    // have dropped its client's first bytes meanwhile, which its client's timer sends again.
    for (const char* name : {"retried", "silent"})
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
    TcpProgress::Bytes retried;
    retried.handshakeRetried = true;
    moved("retried", retried);
    for (const char* name : {"a3", "a4", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    pass(200ms);
    newcomersInTurn({{"n1", "silent"}, {"n2", "silent", true}});
    pass(2500ms);
    newcomersInTurn({{"n3", "silent", true}});
    pass(500ms);
    newcomersInTurn({{"n4", "retried silent"}});
}

TEST_F(HeldConnectionsTest, AConnectionOpenedMomentsAgoIsGivenTheTimeForItsFirstBytes) {
    // A client connects, then sends: between the two it has sent nothing, as a socket that never will.
    for (const char* name : {"slow", "kept", "a3", "a4", "a5"})
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
    for (const char* name : {"slow", "kept", "a3", "a4", "a5"})
        held_.begins(key(name));
    for (const char* name : {"kept", "a3", "a4", "a5"})
        EXPECT_TRUE(held_.handling(key(name)));
    held_.replying(key("kept"), later());
    held_.awaitHead(key("kept"), later(), later());
    moved("slow", 20);
    pass(2s);
    ASSERT_EQ(admit("new", "127.0.0.1"), Admission::held);
    pass(10ms);
    // The slow head first, then the kept one; the one just opened once it has had a tenth of a second.
    newcomersInTurn({{"n1", "slow"}, {"n2", "kept slow"}, {"n3", "kept slow", true}});
    pass(100ms);
    newcomersInTurn({{"n4", "kept new slow"}});
}

TEST_F(HeldConnectionsTest, AnUploadLookedAtBeforeItsBodyCameIsLookedAtAgainBeforeItGoes) {
    for (const char* name : {"up", "a2", "a3", "a4", "a5", "a6"})
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
    for (const char* name : {"a2", "a3", "a4", "a5", "a6"}) {
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    // Its head came as a packet of its own and was looked at; its body's first 5,000 bytes came right
    // behind it.
    held_.begins(key("up"));
    held_.awaitBody(key("up"), later());
    moved("up", 118);
    pass(100ms);
    moved("up", 5118);
    now_ = now_.load() + 10ms;
    newcomersInTurn({{"n1", "", true}});
    // Its client stops sending: it gives way.
    pass(1500ms);
    newcomersInTurn({{"n2", "up"}});
}

TEST_F(HeldConnectionsTest, AHeadBegunMomentsAgoHasNoPaceYet) {
    for (const char* name : {"slow", "a2", "a3", "a4"})
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
    for (const char* name : {"a2", "a3", "a4"}) {
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    held_.begins(key("slow"));
    moved("slow", 20);
    pass(2s);
    // A head of 219 bytes that came in one packet a hundredth of a second ago, and a socket as old that has
    // sent nothing yet.
    ASSERT_EQ(admit("young", "127.0.0.1"), Admission::held);
    ASSERT_EQ(admit("quiet", "127.0.0.1"), Admission::held);
    held_.begins(key("young"));
    moved("young", 219);
    pass(10ms);
    newcomersInTurn({{"n1", "slow"}, {"n2", "slow", true}});
    // A tenth of a second on: the socket that sent nothing first, then the head, 219 bytes in that time.
    pass(100ms);
    newcomersInTurn({{"n3", "quiet slow"}, {"n4", "quiet slow young"}});
}

TEST_F(HeldConnectionsTest, AReplyGivesWayOnceItsClientIsQuietForLongerThanAReaderOfItsBufferWouldBe) {
    // A client's window opens again only once it has read about as much as it holds: what it takes moves in
    // steps, however steadily it reads (as measured over loopback). Every byte of the replies waits for the
    // client while it has not taken it.
    struct Client {
        /// Taken at once, as the reply began.
        std::uint64_t firstWindow;
        /// Bytes a second it reads, and the steps in which its window opens again as it does.
        std::uint64_t pace;
        std::uint64_t step;
        /// The window it offers at first.
        std::uint32_t window;
    };
    // The usual buffer: a first window of 93 KB, and 128 KB taken at once.
    const Client usual{131072, 0, 65536, 95232};
    const Client small{2048, 0, 2048, 2048};
    const auto reading = [](Client client, std::uint64_t pace, std::uint64_t step = 0) {
        client.pace = pace;
        client.step = step > 0 ? step : client.step;
        return client;
    };
    struct Case {
        const char* what;
        Client client;
        /// When two newcomers come, as time has passed since the reply began.
        std::chrono::milliseconds after;
        /// The connection that gives way for each: the reply "r", or the one kept between requests; none: the
        /// newcomer waits.
        const char* forFirst;
        const char* forSecond;
    };
    const Case cases[] = {
        {"reads 45 KB/s, before its window first opens again", reading(usual, 45000), 2500ms, "kept",
         nullptr},
        {"reads 45 KB/s, long after", reading(usual, 45000), 100s, "kept", nullptr},
        {"a buffer of 2 KB, reads 6 KB/s", reading(small, 6000), 60s, "kept", nullptr},
        {"a buffer of 4 KB, reads 4.5 KB/s in steps of 6 KB", {4096, 4500, 6144, 4096}, 60s, "kept", nullptr},
        // Quiet for longer than half a second before its first step, having taken 8 KB at once (as measured).
        {"a buffer of 4 KB, reads 4.5 KB/s, before its first step",
         {8192, 4500, 6144, 4096},
         1250ms,
         "kept",
         nullptr},
        // A buffer asked of 16 KB (32 KB: the kernel doubles it) offers a window of 16 KB, and opens it again
        // in steps of up to 24 KB: five seconds apart at 4.5 KB/s.
        {"a buffer of 16 KB, reads 4.5 KB/s in steps of 24 KB",
         {24576, 4500, 24576, 16384},
         60s,
         "kept",
         nullptr},
        {"a buffer of 16 KB, reads 6 KB/s in steps of 24 KB",
         {24576, 6000, 24576, 16384},
         60s,
         "kept",
         nullptr},
        {"a buffer of 1 MB, reads 45 KB/s, within its first quiet",
         {2097152, 45000, 131072, 1147360},
         8s,
         "kept",
         nullptr},
        // Slower than 4 KB/s, in steps it has shown: it gives way, after the kept connection.
        {"moved a little: its first window, and a step every half minute", reading(usual, 65536 / 30), 95s,
         "kept", "r"},
        {"reads nothing, within what a reader of its buffer may be quiet", usual, 3s, "kept", nullptr},
        {"reads nothing, for longer", usual, 5s, "r", "kept"},
        // However wide its buffer, within seconds.
        {"reads nothing with a buffer of 1 MB, for longer than any reader",
         {2097152, 0, 0, 1147360},
         11s,
         "r",
         "kept"},
        {"reads nothing with a buffer of 2 KB, past half a second", small, 1s, "r", "kept"},
        {"reads nothing with a buffer of 16 KB, within what a reader of its buffer may be quiet",
         {24576, 0, 0, 16384},
         5500ms,
         "kept",
         nullptr},
        {"reads nothing with a buffer of 16 KB, for longer", {24576, 0, 0, 16384}, 6500ms, "r", "kept"},
        // Not told from one that reads nothing, for as long as a step takes it.
        {"reads 8 KB/s with the usual buffer, between two steps", reading(usual, 8000), 7s, "r", "kept"},
        {"begun, none taken yet", {0, 0, 0, 65536}, 500ms, "kept", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        held_.stop();
        pairs_.clear();
        {
            std::lock_guard lock(movedMutex_);
            moved_.clear();
        }
        for (const char* name : {"r", "kept", "a3", "a4", "a5", "a6"}) {
            ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
            held_.begins(key(name));
            EXPECT_TRUE(held_.handling(key(name)));
        }
        held_.replying(key("kept"), later());
        held_.awaitHead(key("kept"), later(), later());
        // (Kept a second ago: its next request is not on its way from the event loop.)
        pass(1s);
        // It reads from the reply's first byte on, and its window opens again each time it has read a step.
        const auto taken = [&](std::chrono::milliseconds passed) {
            const auto read = c.client.pace * static_cast<std::uint64_t>(passed.count()) / 1000;
            return c.client.firstWindow + (c.client.step > 0 ? read / c.client.step * c.client.step : 0);
        };
        const std::uint32_t segment = std::min<std::uint32_t>(c.client.window / 2, 65483);
        // Before the reply's first byte goes, its client offers its window.
        moved("r", {300, 0, false, segment, c.client.window});
        held_.replying(key("r"), later());
        for (auto passed = 0ms; passed < c.after; passed += 250ms) {
            moved("r", {300, taken(passed), true, segment, 0});
            pass(250ms);
        }
        moved("r", {300, taken(c.after), true, segment, 0});
        newcomersInTurn({{"n1", c.forFirst}});
        if (c.forSecond != nullptr)
            newcomersInTurn({{"n2", "kept r"}});
        else
            newcomersInTurn({{"n2", "kept", true}});
    }
}

TEST_F(HeldConnectionsTest, OfStalledRepliesTheOneQuietLongestGivesWayFirst) {
    // Three replies whose clients have taken nothing for a while: "wide" (the usual buffer) reads nothing,
    // quiet for 21 s of the 4.4 s a reader of its buffer may be; "stopped" (the usual buffer too) read steps
    // of 120 KB, 2.7 s apart, and stopped, quiet for 12.7 s of the 6.4 s a reader that took as much may be;
    // "small" (a buffer of 2 KB) has taken its window of a reply begun a second ago, quiet for 0.75 s of half
    // a second.
    for (const char* name : {"wide", "small", "stopped", "a4", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    moved("wide", {300, 0, false, 47616, 95232});
    moved("stopped", {300, 0, false, 47616, 95232});
    for (const char* name : {"wide", "stopped"})
        held_.replying(key(name), later());
    moved("wide", {300, 131072, true, 47616, 0});
    moved("stopped", {300, 131072, true, 47616, 0});
    pass(250ms);
    for (std::uint64_t step = 1; step <= 3; ++step) {
        pass(2700ms);
        moved("stopped", {300, 131072 + step * 121500, true, 47616, 0});
    }
    pass(11650ms);
    moved("small", {300, 0, false, 1024, 2048});
    held_.replying(key("small"), later());
    moved("small", {300, 2048, true, 1024, 0});
    pass(1000ms);
    // By how many times longer than it may be, "small" would go before "stopped".
    newcomersInTurn({{"n1", "wide"}, {"n2", "stopped wide"}, {"n3", "small stopped wide"}});
    newcomersInTurn({{"n4", "small stopped wide", true}});
}

TEST_F(HeldConnectionsTest, ARequestSentWithTheOnesBeforeDoesNotGiveWayWhileTheEventLoopReadsIt) {
    // A client that sent its requests at once, and took its reply: the event loop reads its next request from
    // what it has read already, and hands it over at once. (A head begun on a connection just opened, whose
    // bytes may stop halfway, has no such moment: see above.)
    for (const char* name : {"next", "a2", "a3", "a4", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        moved(name, 600, 20000);
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    held_.replying(key("next"), later());
    pass(1s);
    // Its reply has gone out: it is kept, its next request in the event loop's hands, whose thread a loaded
    // machine puts off, before the head and again within it.
    held_.awaitHead(key("next"), later(), later());
    pass(500ms);
    newcomersInTurn({{"n1", "", true}});
    held_.begins(key("next"));
    pass(500ms);
    newcomersInTurn({{"n2", "", true}});
    // A head that stays begun past that moment and has no more bytes, while its client still takes the
    // replies before at a pace (20 KB/s) and bytes of them wait: it is at work.
    for (std::uint64_t quarter = 1; quarter <= 4; ++quarter) {
        moved("next", {600, 20000 + quarter * 5000, true});
        pass(250ms);
    }
    newcomersInTurn({{"n3", "", true}});
    // Once they are taken, it is a head sent no faster than that.
    moved("next", {600, 40000, false});
    now_ = now_.load() + 1s;
    newcomersInTurn({{"n4", "next"}});
}

TEST_F(HeldConnectionsTest, AKeptConnectionsNextRequestIsNoSlowHeadWhateverTheSilenceBeforeIt) {
    // "asks" had a reply, and its client asks again 0.2 s later, its whole head in one packet; "asking" has
    // been kept for a second and a half, its next request's bytes come and not yet read by the event loop;
    // "sent" as long, its next request sent with the one before (150 of its 300 bytes read); "idle" as long,
    // and nothing came.
    for (const char* name : {"asks", "asking", "idle", "sent", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        moved(name, 300, 20000);
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    for (const char* name : {"asking", "idle"}) {
        held_.replying(key(name), later());
        held_.awaitHead(key(name), later(), later());
    }
    held_.replying(key("sent"), later());
    held_.awaitHead(key("sent"), later(), later(), 150);
    pass(1300ms);
    held_.replying(key("asks"), later());
    held_.awaitHead(key("asks"), later(), later());
    pass(200ms);
    moved("asks", 600, 20000);
    moved("asking", 600, 20000);
    held_.begins(key("asks"));
    pass(10ms);
    newcomersInTurn({{"n1", "idle"}, {"n2", "idle", true}});
    // The event loop reads the head once its thread runs, which a loaded machine may put off.
    pass(900ms);
    newcomersInTurn({{"n3", "idle", true}});
    // A head that stops halfway is slow once that moment is over.
    pass(200ms);
    newcomersInTurn({{"n4", "asks idle"}});
}

TEST_F(HeldConnectionsTest, AFirstHeadWhoseBytesCameBeforeTheEventLoopBeganItIsAtWorkForASecond) {
    // Two new connections whose clients sent at once, "whole" a head, "partial" a head without its blank
    // line, both in the sockets as the event loop takes them (or waiting in the backlog before). The event
    // loop then reads both and begins their heads, and (a loaded machine) is put off before it hands the
    // whole one over: a head that stops halfway looks the same for that moment, and a newcomer waits.
    const std::string head = "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const char* name : {"whole", "partial"}) {
        pairs_[name] = std::make_unique<Pair>();
        pairs_[name]->sends(name == std::string("whole") ? head + "\r\n" : head);
        ASSERT_EQ(held_.admit(key(name), pairs_[name]->server(), address("127.0.0.1"), later()),
                  Admission::held);
    }
    for (const char* name : {"a3", "a4", "a5", "a6"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    for (const char* name : {"whole", "partial"})
        moved(name, head.size());
    // Looked at before the event loop begins them: heads on their way.
    pass(500ms);
    newcomersInTurn({{"n1", "", true}});
    for (const char* name : {"whole", "partial"}) {
        pairs_[name]->read();
        held_.begins(key(name));
    }
    pass(500ms);
    newcomersInTurn({{"n2", "", true}});
    // A head that the event loop has not handed over a second after it began is as slow as any.
    pass(600ms);
    newcomersInTurn({{"n3", "whole"}, {"n4", "partial whole"}});
}

TEST_F(HeldConnectionsTest, AnUploadInBurstsIsAtWorkAndAReplyWhoseClientStoppedIsNot) {
    // An upload sent in bursts half a second apart, and a reply whose client (of a buffer of 2 KB) took 20 KB
    // at first and then nothing more while the rest waits: what counts is what moved lately, not since the
    // start (by which the reply would be the faster of the two).
    struct Case {
        const char* what;
        /// When a newcomer comes, as time has passed since both began.
        std::chrono::milliseconds after;
        const char* shut;
    };
    const Case cases[] = {
        {"once the reply has been quiet for longer than its client may be", 2250ms, "stalled"},
        {"long after", 4000ms, "stalled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        held_.stop();
        pairs_.clear();
        for (const char* name : {"upload", "stalled", "a3", "a4", "a5", "a6"})
            ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        for (const char* name : {"a3", "a4", "a5", "a6"}) {
            held_.begins(key(name));
            EXPECT_TRUE(held_.handling(key(name)));
        }
        held_.begins(key("upload"));
        held_.awaitBody(key("upload"), later());
        held_.begins(key("stalled"));
        EXPECT_TRUE(held_.handling(key("stalled")));
        held_.replying(key("stalled"), later());
        moved("stalled", {300, 20000, true, 1024, 2048});
        std::uint64_t uploaded = 15000;
        moved("upload", uploaded);
        for (auto passed = 0ms; passed < c.after; passed += 250ms) {
            pass(250ms);
            if ((passed / 250ms) % 2 == 1)
                moved("upload", uploaded += 15000);
        }
        newcomersInTurn({{"newcomer", c.shut}});
    }
}

TEST_F(HeldConnectionsTest, ABodyIsLetGoOnceSilentAndAReplyOnlyOnceNoReaderWouldBeSoQuiet) {
    // No newcomer: the phases end by themselves. The idle time is 5 s.
    for (const char* name : {"silent body", "body", "never reads", "reads 8 KB/s", "small reads"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
    }
    for (const char* name : {"silent body", "body"})
        held_.awaitBody(key(name), later());
    for (const char* name : {"never reads", "reads 8 KB/s", "small reads"}) {
        EXPECT_TRUE(held_.handling(key(name)));
        moved(name, {300, 0, false, 47616, 95232});
        held_.replying(key(name), later());
    }
    moved("small reads", {300, 0, false, 1024, 2048});
    // A body at 4 KB/s, one that stops; a client of 2 KB that never reads; one of the usual buffer reading
    // 8 KB/s, its window opening again every 8 s; one of 2 KB reading 6 KB/s.
    std::uint64_t sent = 300;
    for (auto passed = 0ms; passed <= 20s; passed += 250ms) {
        moved("body", sent += 1024);
        moved("silent body", passed < 1s ? 300 + passed.count() : 1300);
        moved("never reads", {300, 2048, true, 1024, 0});
        moved("reads 8 KB/s",
              {300, 131072 + static_cast<std::uint64_t>(passed / 8s) * 65536, true, 47616, 0});
        moved("small reads",
              {300, 2048 + 6 * static_cast<std::uint64_t>(passed.count()) / 2048 * 2048, true, 1024, 0});
        pass(250ms);
        if (passed == 6500ms) {
            EXPECT_EQ(shutOnes(), "never reads silent body");
        }
    }
    EXPECT_EQ(shutOnes(), "never reads silent body");
    EXPECT_EQ(held_.held(), 3u);
}

TEST_F(HeldConnectionsTest, OnceTheListenerStopsAReplyWhoseClientTookNothingForTheIdleTimeIsLetGo) {
    // A client of the usual buffer that took 128 KB and reads nothing, which a reader of its buffer at 4 KB/s
    // could not be told from for half a minute; and one of 2 KB reading 6 KB/s. The idle time is 5 s.
    for (const char* name : {"never reads", "reads"}) {
        ASSERT_EQ(admit(name, "127.0.0.1"), Admission::held) << name;
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    moved("never reads", {300, 0, false, 47616, 95232});
    moved("reads", {300, 0, false, 1024, 2048});
    for (const char* name : {"never reads", "reads"})
        held_.replying(key(name), later());
    std::uint64_t read = 0;
    const auto readFor = [&](std::chrono::milliseconds span) {
        for (auto passed = 0ms; passed < span; passed += 250ms) {
            moved("never reads", {300, 131072, true, 47616, 0});
            read += 1500;
            moved("reads", {300, 2048 + read / 2048 * 2048, true, 1024, 0});
            pass(250ms);
        }
    };
    readFor(6s);
    EXPECT_EQ(shutOnes(), "");
    held_.ending();
    readFor(500ms);
    EXPECT_EQ(shutOnes(), "never reads");
}

TEST_F(HeldConnectionsTest, OtherAddressesGiveWayWithinTheirOwnBoundsAndNeverTakeTheOwnShare) {
    // Each opened a tenth of a second after the one before, and silent.
    struct Step {
        const char* name;
        const char* from;
        Admission admission;
        const char* shutSoFar;
    };
    const Step steps[] = {
        {"o1", "127.0.0.1", Admission::held, ""},
        // Past its address's share, a stranger takes the place of its own address's longest waiting,
        // though another's waited longer.
        {"s1", "127.0.0.2", Admission::held, ""},
        {"t1", "127.0.0.3", Admission::held, ""},
        {"s2", "127.0.0.2", Admission::held, ""},
        {"s3", "127.0.0.2", Admission::heldInPlaceOfAnother, "s1"},
        // Strangers together hold all but the own share (6 - 2): past it, a stranger takes the place of the
        // longest waiting stranger, never of the machine's own.
        {"u1", "127.0.0.4", Admission::held, "s1"},
        {"v1", "127.0.0.5", Admission::heldInPlaceOfAnother, "s1 t1"},
        // The own address still has its share, and more while the total allows.
        {"o2", "127.0.0.1", Admission::held, "s1 t1"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(admit(step.name, step.from), step.admission) << step.name;
        EXPECT_EQ(shutOnes(), step.shutSoFar) << "after " << step.name;
        pass(100ms);
    }
    // At the total, the longest waiting of all gives way to a newcomer, whatever its address.
    newcomersInTurn({{"o3", "o1 s1 t1"}});
    EXPECT_EQ(held_.held(), 6u);
    EXPECT_EQ(held_.strangers(), 4u);
    // A stranger past its address's share whose own connections are all at work is refused at once.
    for (const char* name : {"s2", "s3"}) {
        held_.begins(key(name));
        EXPECT_TRUE(held_.handling(key(name)));
    }
    EXPECT_EQ(admit("s4", "127.0.0.2"), Admission::refused);
}

TEST_F(HeldConnectionsTest, AConnectionIsLetGoAtItsDeadlineAndCountedNoMore) {
    // A head, a body, a reply and the wait for a next request each have a deadline of their own; a request
    // being handled has none.
    const auto soon = [] { return HeldConnections::Clock::now() + 20ms; };
    HeldConnections::Limits limits;
    limits.total = 16;
    limits.own = address("127.0.0.1");
    held_.setLimits(limits);
    // Kept for its next request after a reply, once its client has sent `sent` bytes, `read` of them read by
    // the event loop (none: it could not tell); `comes` bytes of the next come within the wait.
    const auto kept = [&](const char* name, std::uint64_t sent, std::optional<std::uint64_t> read,
                          std::uint64_t comes) {
        return [&, name, sent, read, comes](const void* key) {
            held_.handling(key);
            held_.replying(key, later());
            moved(name, sent);
            held_.awaitHead(key, soon(), later(), read);
            if (comes > 0)
                moved(name, comes);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const void*)> phase;
        bool letGo;
    };
    const Case cases[] = {
        {"late head", [](const void*) {}, true},
        {"late body", [&](const void* key) { held_.awaitBody(key, soon()); }, true},
        {"late reply",
         [&](const void* key) {
             held_.handling(key);
             held_.replying(key, soon());
         },
         true},
        // Its head came: the head's deadline is over, the body's far away.
        {"body on time", [&](const void* key) { held_.awaitBody(key, later()); }, false},
        {"handled", [&](const void* key) { held_.handling(key); }, false},
        // Kept for its next request, which did not come within the wait; and one whose next request's bytes
        // came within it, before the event loop read them: a head on its way, with its deadline far away.
        {"kept past its wait", kept("kept past its wait", 0, std::nullopt, 0), true},
        {"kept, its next request come", kept("kept, its next request come", 0, std::nullopt, 300), false},
        // Its client sent its next request with the one before: the event loop, put off, has not read it
        // yet. And one whose every byte sent was read.
        {"kept, its next request sent before", kept("kept, its next request sent before", 300, 150, 0),
         false},
        {"kept past its wait, all it sent read", kept("kept past its wait, all it sent read", 300, 300, 0),
         true},
        // A CR LF after its request, which the event loop skips: no request.
        {"kept past its wait, a CR LF after its request",
         kept("kept past its wait, a CR LF after its request", 302, 300, 0), true},
    };
    for (const auto& c : cases) {
        pairs_[c.name] = std::make_unique<Pair>();
        ASSERT_EQ(held_.admit(key(c.name), pairs_[c.name]->server(), address("127.0.0.1"), soon()),
                  Admission::held);
        held_.begins(key(c.name));
        c.phase(key(c.name));
    }
    for (const auto& c : cases) {
        if (c.letGo) {
            EXPECT_TRUE(pairs_[c.name]->shutWithin(5s)) << c.name;
        }
    }
    for (const auto& c : cases) {
        if (!c.letGo) {
            EXPECT_FALSE(pairs_[c.name]->shutWithin(100ms)) << c.name;
        }
    }
    EXPECT_EQ(held_.held(), 4u);
    // The event loop's word that a let-go connection closed changes nothing more.
    held_.closed(key("late head"));
    EXPECT_EQ(held_.held(), 4u);
}

TEST_F(HeldConnectionsTest, CountsStayExactWhenManyThreadsAdmitAtOnce) {
    // The event loop's threads take connections at once: none may pass a bound between another's check
    // and its count.
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::vector<std::unique_ptr<Pair>> made(kThreads * kEach);
    for (auto& pair : made)
        pair = std::make_unique<Pair>();
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Strangers from eight addresses, all of their connections having whole requests (none gives
            // way), so every one past a bound is refused.
            const std::string from = "127.0.0." + std::to_string(2 + t);
            for (int i = 0; i < kEach; ++i) {
                const auto& pair = made[t * kEach + i];
                if (held_.admit(pair.get(), pair->server(), address(from.c_str()), later()) !=
                    Admission::refused)
                    held_.handling(pair.get());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(held_.strangers(), 4u) << "all but the own share of 2";
    EXPECT_EQ(held_.held(), 4u);
    int open = 0;
    for (const auto& pair : made)
        open += pair->shutWithin(0ms) ? 0 : 1;
    EXPECT_EQ(open, 4);
}

}  // namespace
}  // namespace vomo::tools
