#include "tools/vomo/Driver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/TempHome.h"

namespace vomo::tools {
namespace {

/// Runs the driver on a command line that ends before the app would launch.
int runDriver(const std::vector<std::string>& args, std::string& out, std::string& err) {
    auto parsed = DriverOptions::parse(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    std::ostringstream o;
    std::ostringstream e;
    Driver driver(*parsed.options, "/nonexistent/vomo", o, e);
    const int code = driver.run();
    out = o.str();
    err = e.str();
    return code;
}

TEST(DriverTest, HelpListsTheOptionsAndTheCommands) {
    std::string out;
    std::string err;
    EXPECT_EQ(runDriver({"--help"}, out, err), 0);
    EXPECT_NE(out.find("--script FILE"), std::string::npos);
    EXPECT_NE(out.find("fill NAME VALUE"), std::string::npos);
}

TEST(DriverTest, AnUnknownPlaceABadPlacesFileOrAPlainSignOnAddressStopsBeforeTheLaunch) {
    test::TempHome home;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--at", "人民广场"}, "no place called \"人民广场\""},
        {{"--places", "/nonexistent/places.json"}, "cannot read the places file"},
        // The sign-on pages would go to another machine in clear.
        {{"--backend", "http://shop.example.com:8080/"},
         "VOMO_SSO_BASE_URL=http://shop.example.com:8080/ is refused"},
    };
    for (const auto& c : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(runDriver(c.args, out, err), 2) << c.said;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(out, "") << "nothing launched";
    }
}

}  // namespace
}  // namespace vomo::tools
