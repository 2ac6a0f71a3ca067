/*
 * Checks that DriverOptions::parse reads each option from an argument list, and that toArgs gives
 * back a list that parses to the same settings, as a relaunch needs. Every parse yields either
 * options or a non-empty error. The error is expected for unknown options, missing or bad values,
 * and options that cannot go together.
 */
#include "tools/vomo/DriverOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vomo::tools {
namespace {

TEST(DriverOptionsTest, ReadsEveryOptionAndGivesThemBackForARelaunch) {
    auto parsed = DriverOptions::parse({"--script", "e2e.vomo", "--at", "万绿园", "--places", "p.json",
                                        "--backend", "http://127.0.0.1:8080/", "--manual-clock",
                                        "--resume-line", "12", "--tz", "Europe/Berlin"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const DriverOptions& o = *parsed.options;
    EXPECT_EQ(o.scriptFile, "e2e.vomo");
    EXPECT_EQ(o.at, "万绿园");
    EXPECT_EQ(o.placesFile, "p.json");
    EXPECT_EQ(o.backendUrl, "http://127.0.0.1:8080/");
    EXPECT_TRUE(o.manualClock);
    EXPECT_EQ(o.resumeLine, 12);
    EXPECT_EQ(o.timeZone, "Europe/Berlin");

    // Parsing toArgs again must give the same list, with the non-ASCII place and the time zone
    // intact.
    auto again = DriverOptions::parse(o.toArgs());
    ASSERT_TRUE(again.options) << again.error;
    EXPECT_EQ(again.options->toArgs(), o.toArgs());
    EXPECT_EQ(again.options->at, "万绿园");
    EXPECT_EQ(again.options->timeZone, "Europe/Berlin");

    // The pictures' folder and the window go with a relaunch too.
    auto shown = DriverOptions::parse({"--shots", "shots", "--window"});
    ASSERT_TRUE(shown.options) << shown.error;
    EXPECT_EQ(shown.options->shotsFolder, "shots");
    EXPECT_TRUE(shown.options->window);
    // toArgs writes --shots with its folder, then --window.
    EXPECT_EQ(shown.options->toArgs(), (std::vector<std::string>{"--shots", "shots", "--window"}));

    // No arguments is valid: nothing is given back and the manual clock stays off.
    auto none = DriverOptions::parse({});
    ASSERT_TRUE(none.options);
    EXPECT_TRUE(none.options->toArgs().empty());
    EXPECT_FALSE(none.options->manualClock);
}

TEST(DriverOptionsTest, RefusesWhatItCannotUse) {
    // Cases: an unknown option, a missing value, an empty place, a back end without a scheme, and
    // a resume line that is a word or negative. Also a resume line without a script, and --shots
    // without a folder.
    const std::vector<std::vector<std::string>> bad = {
        {"--verbose"},
        {"--script"},
        {"--at", ""},
        {"--backend", "127.0.0.1:8080"},
        {"--script", "s", "--resume-line", "x"},
        {"--script", "s", "--resume-line", "-1"},
        {"--resume-line", "3"},
        {"--shots"},
        // The window runs on the real clock.
        {"--window", "--manual-clock"},
    };
    for (const auto& args : bad) {
        auto parsed = DriverOptions::parse(args);
        // args[0] names the failing case in the output.
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty()) << args[0];
    }
    // --help alone is accepted and sets help.
    EXPECT_TRUE(DriverOptions::parse({"--help"}).options->help);
}

}  // namespace
}  // namespace vomo::tools
