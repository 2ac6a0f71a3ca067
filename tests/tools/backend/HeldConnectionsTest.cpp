#include "tools/backend/HeldConnections.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <latch>
#include <map>
#include <memory>
#include <string>
#include <thread>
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

/// Connections by name, held by one `HeldConnections` whose deadlines lie far ahead unless a case says.
class HeldConnectionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeldConnections::Limits limits;
        limits.total = 6;
        limits.perAddress = 2;
        limits.ownShare = 2;
        limits.own = address("127.0.0.1");
        held_.setLimits(limits);
    }

    Admission admit(const std::string& name, const char* from) {
        auto& pair = pairs_[name];
        pair = std::make_unique<Pair>();
        return held_.admit(pair.get(), pair->server(), address(from), later());
    }
    const void* key(const std::string& name) { return pairs_.at(name).get(); }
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
    static HeldConnections::Clock::time_point later() { return HeldConnections::Clock::now() + 1h; }

    HeldConnections held_;
    std::map<std::string, std::unique_ptr<Pair>> pairs_;
};

TEST_F(HeldConnectionsTest, TheMachinesOwnClientsAreBoundedByTheTotalAloneAndTheLongestWaitingGivesWay) {
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6"})
        EXPECT_EQ(admit(name, "127.0.0.1"), Admission::held) << name << ": no share below the total";
    EXPECT_EQ(held_.held(), 6u);
    // a1 and a2 have their requests (being answered); a3 has waited longest of the rest.
    held_.whole(key("a1"));
    held_.whole(key("a2"));
    EXPECT_EQ(admit("a7", "127.0.0.1"), Admission::heldInPlaceOfAnother);
    EXPECT_EQ(shutOnes(), "a3");
    // A kept connection that begins to wait again is newer than those that waited meanwhile.
    held_.awaitHead(key("a1"), later());
    EXPECT_EQ(admit("a8", "127.0.0.1"), Admission::heldInPlaceOfAnother);
    EXPECT_EQ(shutOnes(), "a3 a4");
    // A body still to come keeps the head's wait: a5 has waited longer than a1, whatever its body.
    held_.awaitBody(key("a5"), later());
    EXPECT_EQ(admit("a9", "127.0.0.1"), Admission::heldInPlaceOfAnother);
    EXPECT_EQ(shutOnes(), "a3 a4 a5");
    EXPECT_EQ(held_.held(), 6u);

    // Every connection held has a whole request: the new one is refused, nobody else is let go.
    for (const char* name : {"a1", "a2", "a6", "a7", "a8", "a9"})
        held_.whole(key(name));
    EXPECT_EQ(admit("b1", "127.0.0.1"), Admission::refused);
    EXPECT_EQ(shutOnes(), "a3 a4 a5 b1");
    EXPECT_EQ(held_.held(), 6u);
    // One closes: there is room again.
    held_.closed(key("a9"));
    EXPECT_EQ(admit("b2", "127.0.0.1"), Admission::held);
    EXPECT_EQ(held_.held(), 6u);
}

TEST_F(HeldConnectionsTest, OtherAddressesGiveWayWithinTheirOwnBoundsAndNeverTakeTheOwnShare) {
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
        // At the total, the longest waiting of all gives way to one of the machine's own.
        {"o3", "127.0.0.1", Admission::heldInPlaceOfAnother, "o1 s1 t1"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(admit(step.name, step.from), step.admission) << step.name;
        EXPECT_EQ(shutOnes(), step.shutSoFar) << "after " << step.name;
    }
    EXPECT_EQ(held_.held(), 6u);
    EXPECT_EQ(held_.strangers(), 4u);
}

TEST_F(HeldConnectionsTest, AConnectionIsLetGoAtItsDeadlineAndCountedNoMore) {
    pairs_["late"] = std::make_unique<Pair>();
    pairs_["kept"] = std::make_unique<Pair>();
    const auto now = HeldConnections::Clock::now();
    ASSERT_EQ(held_.admit(key("late"), pairs_["late"]->server(), address("127.0.0.2"), now + 20ms),
              Admission::held);
    ASSERT_EQ(held_.admit(key("kept"), pairs_["kept"]->server(), address("127.0.0.2"), now + 20ms),
              Admission::held);
    // Its head came: the head's deadline is over, the body's far away.
    held_.awaitBody(key("kept"), later());
    EXPECT_TRUE(pairs_["late"]->shutWithin(5s));
    EXPECT_FALSE(pairs_["kept"]->shutWithin(100ms));
    EXPECT_EQ(held_.strangers(), 1u);
    // The event loop's word that the let-go connection closed changes nothing more.
    held_.closed(key("late"));
    EXPECT_EQ(held_.strangers(), 1u);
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
                    held_.whole(pair.get());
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
