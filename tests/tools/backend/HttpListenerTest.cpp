/*
 * Checks how HttpListener answers failures over a real socket opened with RawConnection. A handler
 * that throws gives 500. A request thread that Settings.startThread cannot start gives 503 with
 * Retry-After: 1. After either failure the same connection serves the next request normally. The
 * second test checks that every 503 the log counted is reported once stop is called, summed with
 * loggedCount.
 */
#include "tools/backend/HttpListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/LoggedCount.h"
#include "tests/tools/backend/RawConnection.h"
#include "tools/backend/RequestWorkers.h"
#include "tools/backend/SizedThread.h"

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::statusOf;

TEST(HttpListenerTest, ARequestThatFailsIsAnsweredAndItsConnectionGoesOn) {
    // Each case sets exactly one of handlerThrows and threadStartFails, with the status the first
    // request must get.
    struct Case {
        const char* what;
        /// Thrown by the handler, else how the start of a request thread fails.
        std::function<void()> handlerThrows;
        std::function<SizedThread()> threadStartFails;
        int status;
    };
    const Case cases[] = {
        {"the handler throws", [] { throw std::runtime_error("no such table"); }, nullptr, 500},
        {"the handler throws what is no exception", [] { throw 42; }, nullptr, 500},
        // The system has no thread or no memory to spare.
        {"no thread can start", nullptr,
         []() -> SizedThread {
             // The error code a system gives when it has no thread to spare.
             throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         503},
        {"no memory for a thread", nullptr, []() -> SizedThread { throw std::bad_alloc(); }, 503},
        {"the thread does not start", nullptr, [] { return SizedThread(); }, 503},
    };
    for (const auto& c : cases) {
        // Atomic because the request thread reads it while the test thread clears it.
        std::atomic<bool> failing{true};
        HttpListener listener([&](const HttpListener::Request&) {
            if (failing && c.handlerThrows)
                c.handlerThrows();
            return BackendReply::html("answered");
        });
        HttpListener::Settings settings;
        // Replaces how the listener starts a request thread: while failing, a case's
        // threadStartFails gives its failure, else a real SizedThread with
        // RequestWorkers::kStackBytes.
        settings.startThread = [&](std::function<void()> body) {
            if (failing && c.threadStartFails)
                return c.threadStartFails();
            return SizedThread(std::move(body), RequestWorkers::kStackBytes);
        };
        // start returns an error on failure, so false means it is listening and port() is valid.
        ASSERT_FALSE(listener.start(settings)) << c.what;
        RawConnection connection(listener.port());
        ASSERT_TRUE(connection.connected()) << c.what;
        const std::string request = "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ASSERT_TRUE(connection.send(request)) << c.what;
        // Waits up to three seconds, so a listener that never answers fails the status check
        // rather than hanging.
        const auto refused = connection.reply(3s);
        EXPECT_EQ(statusOf(refused), c.status) << c.what << "\n" << refused;
        if (c.status == 503) {
            EXPECT_NE(refused.find("\r\nRetry-After: 1\r\n"), std::string::npos) << c.what << "\n" << refused;
        }

        // Once failing is cleared, the second request on the same connection must succeed, which
        // shows the error reply did not close it.
        failing = false;
        ASSERT_TRUE(connection.send(request)) << c.what;
        const auto answered = connection.reply(3s);
        EXPECT_EQ(statusOf(answered), 200) << c.what << "\n" << answered;
        EXPECT_NE(answered.find("answered"), std::string::npos) << c.what << "\n" << answered;
    }
}

TEST(HttpListenerTest, WhatTheLogCountedSinceItsLastLineIsSaidWhenTheListenerStops) {
    // Requests no thread can take: the log says the first at once, and counts those after it, to be said with
    // its next line ten seconds on; the listener stops before that. Every one is said, however the lines
    // fall.
    HttpListener listener([](const HttpListener::Request&) { return BackendReply::html("answered"); });
    HttpListener::Settings settings;
    // A default SizedThread counts as not started, so every request is refused with 503.
    settings.startThread = [](std::function<void()>) { return SizedThread(); };
    ASSERT_FALSE(listener.start(settings));
    // The capture begins after start, so it holds the lines these requests produce.
    platform::foundation::LogCapture captured;
    constexpr int kRequests = 3;
    RawConnection connection(listener.port());
    ASSERT_TRUE(connection.connected());
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(connection.send("GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_EQ(statusOf(connection.reply(3s)), 503);
    }
    // stop must report the 503s counted since the log's last line, which are otherwise held back
    // for ten seconds.
    listener.stop();
    // Counts are summed over lines, so one line of 1 and one of 2 give 3, just as three lines of 1
    // do.
    EXPECT_EQ(test::loggedCount(captured.lines(), " request(s) answered 503"), kRequests);
}

}  // namespace
}  // namespace vomo::tools
