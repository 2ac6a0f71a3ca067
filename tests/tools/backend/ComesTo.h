#pragma once

#include <chrono>
#include <thread>

namespace vomo::test {

/// Whether what `count` reads comes to `expected` within `limit`: the kernel and the back end move a
/// connection on threads of their own, so a test waits for the count it asserts.
template <typename Count, typename Value>
bool comesTo(const Count& count, const Value& expected,
             std::chrono::steady_clock::duration limit = std::chrono::seconds(10)) {
    for (const auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until; std::this_thread::yield()) {
        if (count() == expected)
            return true;
    }
    return count() == expected;
}

}  // namespace vomo::test
