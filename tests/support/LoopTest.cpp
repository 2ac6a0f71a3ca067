#include "tests/support/LoopTest.h"

namespace vomo::test {

void LoopTest::SetUp() {
    clock_ = std::make_shared<platform::foundation::ManualClock>();
    loop().discardAll();
    loop().setClock(clock_);
}

void LoopTest::TearDown() {
    loop().runUntilIdle();
    loop().discardAll();
    loop().setClock(nullptr);
}

bool LoopTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
    return loop().runUntil(done, maxSeconds);
}

}  // namespace vomo::test
