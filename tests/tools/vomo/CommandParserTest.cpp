/*
 * Checks CommandParser::parse on command lines. Words split on runs of spaces and the name is
 * lower-cased. Double quotes group words and take backslash escapes. Blank lines and lines
 * starting with # give neither a command nor an error, while broken quotes give an error.
 */
#include "tools/vomo/CommandParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vomo::tools {
namespace {

TEST(CommandParserTest, SplitsWordsAndReadsQuotes) {
    struct Case {
        const char* line;
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"tap 跳过", "tap", {"跳过"}},
        {"  TAP   #12  ", "tap", {"#12"}},
        {"type 手机号 13800138000", "type", {"手机号", "13800138000"}},
        {R"(fill address "海府路 20号")", "fill", {"address", "海府路 20号"}},
        {R"(type "" "a\"b\\c\n")", "type", {"", "a\"b\\c\n"}},
        {R"(see "C:\temp")", "see", {"C:\\temp"}},
        {"back", "back", {}},
        {"tap a#b", "tap", {"a#b"}},
    };
    for (const auto& c : cases) {
        auto result = CommandParser::parse(c.line);
        ASSERT_TRUE(result.command) << c.line << ": " << result.error;
        EXPECT_EQ(result.command->name, c.name) << c.line;
        EXPECT_EQ(result.command->args, c.args) << c.line;
    }
    // text drops the outer blanks and the \r but keeps the inner double space.
    EXPECT_EQ(CommandParser::parse("  tap  跳过 \r").command->text, "tap  跳过");
}

TEST(CommandParserTest, BlankLinesAndCommentsHoldNoCommandAndBrokenQuotesAreErrors) {
    for (const char* line : {"", "   ", "\t\r", "# launch", "   # indented comment"}) {
        auto result = CommandParser::parse(line);
        EXPECT_FALSE(result.command) << line;
        EXPECT_TRUE(result.error.empty()) << line;
    }
    // An unclosed quote, a closing quote followed straight by letters, and an escaped last quote
    // are all refused.
    for (const char* line : {R"(tap "跳过)", R"(fill "a"b c)", R"(type "ends in \")"}) {
        auto result = CommandParser::parse(line);
        EXPECT_FALSE(result.command) << line;
        EXPECT_FALSE(result.error.empty()) << line;
    }
}

}  // namespace
}  // namespace vomo::tools
