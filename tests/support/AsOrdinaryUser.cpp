#include "tests/support/AsOrdinaryUser.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <thread>

namespace vomo::test {
namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// The raw system calls: Linux keeps capabilities per thread, and capset changes the caller's alone, whereas
// glibc's set-id calls would change every thread of the test program. They go from the permitted set as
// well as the effective one, since access() checks a superuser's permitted set, not its effective one.
bool giveUpOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    for (const int capability : kOverrides) {
        auto& set = data[CAP_TO_INDEX(capability)];
        set.effective &= ~CAP_TO_MASK(capability);
        set.permitted &= ~CAP_TO_MASK(capability);
        set.inheritable &= ~CAP_TO_MASK(capability);
    }
    if (::syscall(SYS_capset, &header, data) != 0) {
        return false;
    }
    // Read back: a kernel or sandbox that took the call without doing it would let the test pass for
    // the superuser's sake.
    __user_cap_data_struct now[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, now) != 0) {
        return false;
    }
    for (const int capability : kOverrides) {
        const auto& set = now[CAP_TO_INDEX(capability)];
        if ((set.effective | set.permitted) & CAP_TO_MASK(capability)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void asOrdinaryUser(const std::function<void()>& work) {
    bool gaveUp = false;
    std::exception_ptr thrown;
    std::thread thread([&] {
        gaveUp = giveUpOverrides();
        if (!gaveUp) {
            return;
        }
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
    });
    thread.join();
    if (!gaveUp) {
        ADD_FAILURE() << "the thread kept a capability that passes over permission bits";
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}

}  // namespace vomo::test
