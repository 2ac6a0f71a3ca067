#include "tools/backend/SizedThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;

TEST(SizedThreadTest, AStackTheSystemCannotGiveStartsNoThread) {
    struct Case {
        const char* what;
        std::size_t stackBytes;
    };
    const Case cases[] = {
        {"less than the least stack", 1},
        {"more than any address space", std::size_t{1} << 50},
        {"more than whole pages can hold", SIZE_MAX},
    };
    for (const auto& c : cases) {
        bool ran = false;
        SizedThread thread([&] { ran = true; }, c.stackBytes);
        EXPECT_FALSE(thread.joinable()) << c.what;
        thread.join();
        EXPECT_FALSE(ran) << c.what;
    }
}

TEST(SizedThreadTest, AThreadIsJoinedWhenItsHandleGoesOrAnotherTakesItsPlace) {
    struct Case {
        const char* what;
        std::function<void(SizedThread&)> letGo;
    };
    const Case cases[] = {
        {"its handle goes", [](SizedThread& thread) { SizedThread gone(std::move(thread)); }},
        {"another takes its place", [](SizedThread& thread) { thread = SizedThread([] {}, 64 * 1024); }},
    };
    for (const auto& c : cases) {
        std::mutex mutex;
        std::condition_variable changed;
        bool letGoReturned = false;
        bool ended = false;
        // The body waits for the letting go to have returned, which a join never lets it see: it ends on its
        // own a moment later, while the join waits for it. Without the join, the letting go returns at once
        // and the body is still waiting when it is looked at.
        SizedThread thread(
            [&] {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, 200ms, [&] { return letGoReturned; });
                ended = true;
            },
            64 * 1024);
        ASSERT_TRUE(thread.joinable()) << c.what;
        c.letGo(thread);
        {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(ended) << c.what << ": the letting go returned before the thread ended";
            letGoReturned = true;
        }
        changed.notify_all();
    }
}

}  // namespace
}  // namespace vomo::tools
