/*
 * Checks the process-wide device, bundle, screen, random and time facts. Device, Bundle and Screen
 * each read or build a default, accept installed values through a setter, and go back to the
 * default on reset. RandomSource takes a replacement function, and nullptr restores the system
 * source. Because these values are global, each test that installs a value resets it before it
 * ends, so later tests see the defaults.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <regex>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/SystemTime.h"
#include "tests/support/LoopTest.h"

namespace {

using namespace platform::foundation;

TEST(DeviceFactsTest, MachineFactsComeFromThisSystem) {
    // Reset first, so facts installed by an earlier test do not stand in for the system's.
    Device::reset();
    const DeviceInfo& info = Device::current();
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // Must equal the kernel's uname field, showing the value is read from the running system.
    EXPECT_EQ(info.machine, names.machine);
    EXPECT_FALSE(info.name.empty());
    ASSERT_TRUE(info.identifierForVendor);
    // Five upper-case hex groups of 8-4-4-4-12 digits, the usual UUID text form.
    EXPECT_TRUE(std::regex_match(*info.identifierForVendor,
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << *info.identifierForVendor;
    // Stable for the machine, as a vendor identifier is for a phone.
    EXPECT_EQ(Device::fromSystem().identifierForVendor, info.identifierForVendor);
}

TEST(DeviceFactsTest, TestsInstallTheirOwnFacts) {
    DeviceInfo phone;
    phone.name = "Shopper's phone";
    phone.systemName = "iPhone OS";
    phone.systemVersion = "8.1";
    phone.machine = "iPhone7,2";
    phone.identifierForVendor = std::nullopt;
    // Every field is taken as given, including an empty identifier.
    Device::setCurrent(phone);
    EXPECT_EQ(Device::current().machine, "iPhone7,2");
    EXPECT_EQ(Device::current().systemVersion, "8.1");
    EXPECT_FALSE(Device::current().identifierForVendor);
    Device::reset();
    // After reset the identifier is back, so reset drops the installed facts instead of keeping
    // the last ones.
    EXPECT_TRUE(Device::current().identifierForVendor);

    BundleInfo bundle;
    bundle.build = "203";
    bundle.shortVersion = "2.0.3";
    Bundle::setCurrent(bundle);
    // Info dictionary keys map to BundleInfo fields; any other key answers an empty string rather
    // than failing.
    EXPECT_EQ(Bundle::objectForInfoDictionaryKey("CFBundleVersion"), "203");
    EXPECT_EQ(Bundle::objectForInfoDictionaryKey("CFBundleShortVersionString"), "2.0.3");
    EXPECT_EQ(Bundle::objectForInfoDictionaryKey("CFBundleIdentifier"), bundle.bundleIdentifier);
    EXPECT_EQ(Bundle::objectForInfoDictionaryKey("Other"), "");
    Bundle::reset();
    // Reset goes back to a fresh BundleInfo's values, checked here through build.
    EXPECT_EQ(Bundle::current().build, BundleInfo{}.build);
}

TEST(DeviceFactsTest, ScreenSizes) {
    struct Case {
        ScreenInfo info;
        double width;
        double height;
        double scale;
    };
    const Case cases[] = {
        {Screen::iPhone4(), 320, 480, 2},
        {Screen::iPhone5(), 320, 568, 2},
        {Screen::iPhone6(), 375, 667, 2},
        {Screen::iPhone6Plus(), 414, 736, 3},
    };
    for (const auto& c : cases) {
        Screen::setMain(c.info);
        EXPECT_EQ(Screen::main().width, c.width);
        EXPECT_EQ(Screen::main().height, c.height);
        EXPECT_EQ(Screen::main().scale, c.scale);
    }
    Screen::reset();
    // With nothing installed, the main screen is 375 × 667, the same size as the third case above.
    EXPECT_EQ(Screen::main().width, 375);
    EXPECT_EQ(Screen::main().height, 667);
}

TEST(DeviceFactsTest, RandomSourceCanBeFixed) {
    std::uint32_t next = 41;
    // The lambda captures next by reference, so each draw returns one more than the last: 41, then
    // 42. The % 100 leaves both unchanged.
    RandomSource::setSource([&] { return next++; });
    EXPECT_EQ(RandomSource::next() % 100, 41u);
    EXPECT_EQ(RandomSource::next() % 100, 42u);
    // nullptr restores the system source. It also drops the lambda, which would otherwise refer to
    // next after this test ends.
    RandomSource::setSource(nullptr);
    // The system's source: four draws that are all equal would be a broken source.
    const std::uint32_t a = RandomSource::next();
    bool differs = false;
    for (int i = 0; i < 3; ++i) {
        differs = differs || RandomSource::next() != a;
    }
    EXPECT_TRUE(differs);
}

class SystemTimeTest : public vomo::test::LoopTest {};

TEST_F(SystemTimeTest, SecondsSince1970FollowTheMainLoopsClock) {
    clock().setEpoch(1'700'000'000);
    // The comparison is exact because the value is the loop clock's epoch plus the time advanced,
    // so setEpoch and advance control it fully.
    EXPECT_EQ(timeIntervalSince1970(), 1'700'000'000.0);
    advance(90.5);
    EXPECT_EQ(timeIntervalSince1970(), 1'700'000'090.5);
}

}  // namespace
