#include "tools/backend/HttpListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "tests/tools/backend/RawConnection.h"

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::statusOf;

TEST(HttpListenerTest, ARequestNoThreadCanTakeIsAnswered503AndItsConnectionGoesOn) {
    // What starting a thread throws when the system has none or no memory to spare.
    const std::function<void()> failures[] = {
        [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
        [] { throw std::bad_alloc(); },
    };
    for (const auto& fail : failures) {
        std::atomic<bool> failing{true};
        HttpListener listener([](const HttpListener::Request&) { return BackendReply::html("answered"); });
        HttpListener::Settings settings;
        settings.startThread = [&](std::function<void()> body) {
            if (failing)
                fail();
            return std::thread(std::move(body));
        };
        ASSERT_FALSE(listener.start(settings));
        RawConnection connection(listener.port());
        ASSERT_TRUE(connection.connected());
        const std::string request = "GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ASSERT_TRUE(connection.send(request));
        const auto refused = connection.reply(3s);
        EXPECT_EQ(statusOf(refused), 503) << refused;
        EXPECT_NE(refused.find("\r\nRetry-After: 1\r\n"), std::string::npos) << refused;

        failing = false;
        ASSERT_TRUE(connection.send(request));
        const auto answered = connection.reply(3s);
        EXPECT_EQ(statusOf(answered), 200) << answered;
        EXPECT_NE(answered.find("answered"), std::string::npos) << answered;
    }
}

}  // namespace
}  // namespace vomo::tools
