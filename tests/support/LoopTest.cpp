#include "tests/support/LoopTest.h"

#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"

namespace vomo::test {

LoopTest::~LoopTest() {
    // The answers owed to requests cancelled on the way out (a view's picture) go with their tasks.
    loop().discardAll();
    const std::size_t inFlight = platform::net::HttpClient::requestsInFlight();
    EXPECT_LE(inFlight, inFlightAtStart_)
        << "a request of this case is still in flight after the case: let it end before the case ends";
}

void LoopTest::SetUp() {
    clock_ = std::make_shared<platform::foundation::ManualClock>();
    loop().discardAll();
    loop().setClock(clock_);
    // Every case's servers are on 127.0.0.1, where a cookie holds whatever the port, and a later case's
    // server may get an earlier one's port, pictures and all: start without either.
    platform::net::CookieStore::shared().deleteAllCookies();
    platform::net::ImageCache::shared().clearMemory();
    inFlightAtStart_ = platform::net::HttpClient::requestsInFlight();
}

void LoopTest::TearDown() {
    loop().runUntilIdle();
    // A screen held by its own request lives until the answer: let it come while the case's home and
    // server are still there, so it cannot land in a later case.
    settleRequests();
    loop().discardAll();
    loop().setClock(nullptr);
}

bool LoopTest::settleRequests(double maxSeconds) {
    const bool settled = runUntil(
        [this] { return platform::net::HttpClient::requestsInFlight() <= inFlightAtStart_; }, maxSeconds);
    loop().runUntilIdle();
    return settled;
}

bool LoopTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
    return loop().runUntil(done, maxSeconds);
}

}  // namespace vomo::test
