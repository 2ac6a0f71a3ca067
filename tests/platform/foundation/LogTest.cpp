/*
 * Tests logLine's output through a fixture that redirects the log to a temporary file and reads it
 * back as lines. Several threads writing lines of about 200 KB each must produce exactly one
 * whole, unmixed line per call, each starting with a timestamp and process tag. logWanted must be
 * true only while an output file or a LogCapture is present.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/LogCapture.h"

namespace {

using platform::foundation::LogCapture;
using platform::foundation::logLine;
using platform::foundation::logWanted;
using platform::foundation::setLogOutput;

/// Sends the log to a temporary file for the test, and back to standard error after it.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // std::tmpfile's file is deleted automatically when closed in TearDown.
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        setLogOutput(file_);
    }
    void TearDown() override {
        // Output is pointed back at stderr before the file is closed, so no later log write goes
        // to a closed FILE.
        setLogOutput(stderr);
        std::fclose(file_);
    }
    std::vector<std::string> written() {
        // Flushing before rewinding makes buffered log output reach the file before it is read.
        std::fflush(file_);
        std::rewind(file_);
        std::string all;
        char buffer[1 << 16];
        // fread returns 0 at end of file, ending the loop; getline then splits on newlines and
        // drops them.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) {
            all.append(buffer, n);
        }
        std::vector<std::string> lines;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    std::FILE* file_ = nullptr;
};

TEST_F(LogTest, EveryLineIsWrittenWholeWhateverItsSizeAndThread) {
    // Large lines (a whole reply is logged as one) from several threads at once.
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                logLine("thread" + std::to_string(t) + "->responseStr :" +
                        std::string(static_cast<std::size_t>(200'000 + i), static_cast<char>('a' + t)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto lines = written();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    for (const std::string& line : lines) {
        // "2024-01-02 03:04:05.678 vomo[pid] threadN->responseStr :NNNN..."
        const auto at = line.find(" vomo[");
        // A timestamp like "2024-01-02 03:04:05.678" is 10 + 1 + 12 = 23 characters, so " vomo["
        // must start at index 23.
        ASSERT_EQ(at, 23u) << line.substr(0, 40);
        const auto text = line.find("thread");
        ASSERT_NE(text, std::string::npos);
        // The digit after "thread" gives t, and the fill is 'a' + t, so thread2 fills with 'c';
        // any other character in the body means another thread's bytes were mixed in.
        const char fill = static_cast<char>('a' + (line[text + 6] - '0'));
        const std::string body = line.substr(line.find(" :") + 2);
        EXPECT_GE(body.size(), 200'000u);
        EXPECT_EQ(body.find_first_not_of(fill), std::string::npos) << "lines interleaved";
    }
}

TEST_F(LogTest, WantedWhileAnOutputOrACaptureListens) {
    EXPECT_TRUE(logWanted());
    setLogOutput(nullptr);
    EXPECT_FALSE(logWanted());
    {
        LogCapture capture;
        EXPECT_TRUE(logWanted());
        // With the output null, only the capture receives this line.
        logLine("seen by the capture only");
        EXPECT_EQ(capture.count("seen by the capture only"), 1);
    }
    EXPECT_FALSE(logWanted());
    setLogOutput(file_);
    EXPECT_TRUE(logWanted());
    // The line logged while the output was null never reached the file.
    EXPECT_TRUE(written().empty());
}

}  // namespace
