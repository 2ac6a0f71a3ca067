#include "platform/foundation/LoopWaiter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/SteadyClock.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::FdWatch;
using platform::foundation::LoopSource;
using platform::foundation::LoopWaiter;
using platform::foundation::SteadyClock;

constexpr double kNever = std::numeric_limits<double>::infinity();
/// Far beyond anything these waits should take: a wait that runs into it has missed what should end it.
constexpr double kLongWait = 60;

double steadyNow() {
    return SteadyClock().now();
}

/// A source scripted by the case: what it watches, when it wants to be back, and what its dispatch does.
class ScriptedSource final : public LoopSource {
  public:
    std::vector<FdWatch> watch;
    double wakeBy = kNever;
    std::function<void(std::span<const FdWatch>)> onDispatch;

    int dispatches = 0;
    std::vector<FdWatch> lastSeen;
    double dispatchedAt = 0;

    double prepare(std::vector<FdWatch>& watches) override {
        watches.insert(watches.end(), watch.begin(), watch.end());
        return wakeBy;
    }

    bool dispatch(std::span<const FdWatch> seen) override {
        ++dispatches;
        dispatchedAt = steadyNow();
        lastSeen.assign(seen.begin(), seen.end());
        if (onDispatch) {
            onDispatch(seen);
        }
        return false;
    }
};

/// A pipe closed with the case.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        close(read);
        close(write);
    }
    void put() const { EXPECT_EQ(::write(write, "x", 1), 1); }
    FdWatch readWatch() const {
        FdWatch w;
        w.fd = read;
        w.wantRead = true;
        return w;
    }
};

/// Runs `wait` and returns the real seconds it took.
double timed(const std::function<void()>& wait) {
    const auto start = std::chrono::steady_clock::now();
    wait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(LoopWaiterTest, AWakeFromAnotherThreadEndsABlockingWaitAndIsSpentByIt) {
    LoopWaiter waiter;
    std::thread other([&] { waiter.wake(); });
    // Whether the wake comes before or during the wait, it ends this wait...
    EXPECT_LT(timed([&] { waiter.wait(kLongWait); }), kLongWait / 2);
    other.join();
    // ...and only this one.
    ScriptedSource source;
    source.wakeBy = steadyNow() + 0.05;
    waiter.add(source);
    waiter.wait(kLongWait);
    EXPECT_GE(source.dispatchedAt, source.wakeBy) << "a spent wake-up ended the next wait too";
    waiter.remove(source);
}

TEST(LoopWaiterTest, AReadyDescriptorEndsTheWaitAndItsSourceSeesWhichOne) {
    LoopWaiter waiter;
    Pipe quiet;
    Pipe busy;
    ScriptedSource source;
    source.watch = {quiet.readWatch(), busy.readWatch()};
    waiter.add(source);

    std::thread writer([&] { busy.put(); });
    EXPECT_LT(timed([&] { waiter.wait(kLongWait); }), kLongWait / 2);
    writer.join();
    ASSERT_EQ(source.lastSeen.size(), 2u);
    EXPECT_FALSE(source.lastSeen[0].readable);
    EXPECT_TRUE(source.lastSeen[1].readable);
    EXPECT_EQ(source.lastSeen[1].fd, busy.read);

    // A wait that does not block still looks at the descriptors.
    waiter.wait(0);
    EXPECT_EQ(source.dispatches, 2);
    EXPECT_TRUE(source.lastSeen[1].readable);
    waiter.remove(source);
}

TEST(LoopWaiterTest, TheWaitEndsAtTheEarliestMomentAnySourceAskedFor) {
    LoopWaiter waiter;
    ScriptedSource late;
    ScriptedSource soon;
    ScriptedSource none;
    late.wakeBy = steadyNow() + kLongWait;
    soon.wakeBy = steadyNow() + 0.05;
    for (ScriptedSource* source : {&late, &soon, &none}) {
        waiter.add(*source);
    }
    EXPECT_LT(timed([&] { waiter.wait(kLongWait); }), kLongWait / 2);
    EXPECT_GE(soon.dispatchedAt, soon.wakeBy) << "woke before anything was due";
    // Every source is dispatched after a wait, whoever ended it.
    EXPECT_EQ(late.dispatches, 1);
    EXPECT_EQ(none.dispatches, 1);

    // A moment already past does not block at all, and the wait's own bound holds without sources.
    soon.wakeBy = steadyNow() - 1;
    EXPECT_LT(timed([&] { waiter.wait(kLongWait); }), kLongWait / 2);
    for (ScriptedSource* source : {&late, &soon, &none}) {
        waiter.remove(*source);
    }
    EXPECT_LT(timed([&] { waiter.wait(0.01); }), kLongWait / 2);
}

TEST(LoopWaiterTest, ASourceRemovedOrAddedDuringADispatchIsLeftOutOfThatDispatch) {
    LoopWaiter waiter;
    auto first = std::make_unique<ScriptedSource>();
    auto second = std::make_unique<ScriptedSource>();
    ScriptedSource added;
    first->wakeBy = steadyNow() - 1;
    // The first source's dispatch removes and destroys the second, and adds another.
    first->onDispatch = [&](std::span<const FdWatch>) {
        waiter.remove(*second);
        second.reset();
        waiter.add(added);
    };
    waiter.add(*first);
    waiter.add(*second);
    waiter.wait(kLongWait);
    EXPECT_EQ(first->dispatches, 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(added.dispatches, 0);

    // A source that removes itself and is destroyed by its own dispatch, with the added one after it.
    first->onDispatch = [&](std::span<const FdWatch>) {
        waiter.remove(*first);
        first.reset();
    };
    waiter.wait(0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(added.dispatches, 1);
    waiter.remove(added);
}

class LoopSourceTest : public vomo::test::LoopTest {};

TEST_F(LoopSourceTest, ATurnServesTheSourcesWithoutBlockingAndRunsWhatTheyPostInThatTurn) {
    Pipe idle;
    ScriptedSource source;
    source.watch = {idle.readWatch()};
    bool posted = false;
    source.onDispatch = [&](std::span<const FdWatch>) {
        if (source.dispatches == 1) {
            loop().post([&] { posted = true; });
        }
    };
    loop().addSource(source);
    loop().addSource(source);
    EXPECT_TRUE(loop().runOnce());
    EXPECT_TRUE(posted);
    EXPECT_EQ(source.dispatches, 1) << "a source added twice is served once";
    ASSERT_EQ(source.lastSeen.size(), 1u);
    EXPECT_FALSE(source.lastSeen[0].readable);

    // On the manual clock the loop still comes back by a source's real-time moment.
    bool late = false;
    source.wakeBy = steadyNow() + 0.05;
    source.onDispatch = [&](std::span<const FdWatch>) { late = late || steadyNow() >= source.wakeBy; };
    EXPECT_TRUE(runUntil([&] { return late; }, kLongWait));
    loop().removeSource(source);
    const int served = source.dispatches;
    loop().runOnce();
    EXPECT_EQ(source.dispatches, served);
}

}  // namespace
