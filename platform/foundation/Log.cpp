/*
 * Keeps the process-wide log state: the output stream, the live captures with their lines, and a
 * flag saying whether logging goes anywhere. logLine first offers the line to LogHold; a line that
 * is not held is appended to every capture and written once, with a timestamp and the process id,
 * under one mutex. Each LogCapture registers its address in its constructor, and its lines are
 * kept here and looked up by that address.
 */
#include "platform/foundation/Log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/LogHold.h"

namespace platform::foundation {
namespace {

struct LogState {
    std::mutex mutex;
    // Logging goes to standard error until setLogOutput changes it.
    std::FILE* out = stderr;
    // A capture's lines live here, keyed by its address, so every read and write happens under the
    // one mutex.
    std::vector<std::pair<const LogCapture*, std::vector<std::string>>> captures;
    /// `out` is set or a capture lives; read without the lock by `logWanted`.
    std::atomic<bool> wanted{true};

    // Called under the lock after every change to out or captures.
    void update() { wanted = out != nullptr || !captures.empty(); }
};

LogState& logState() {
    // Never destroyed: objects torn down at exit may still log.
    static LogState* s = new LogState;
    return *s;
}

std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the second: 1700000000123 ms since the epoch gives 123, printed as
    // ".123"; 7 prints as ".007".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d", buf, static_cast<int>(ms));
    return out;
}

}  // namespace

void logLine(std::string_view line) {
    // A held line reaches no capture and no output now; it comes back through logLine when a hold
    // releases it.
    if (LogHold::keep(line)) {
        return;
    }
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    for (auto& [capture, lines] : s.captures) {
        lines.emplace_back(line);
    }
    if (s.out != nullptr) {
        std::string whole = timestamp() + " vomo[" + std::to_string(getpid()) + "] ";
        whole.reserve(whole.size() + line.size() + 1);
        whole.append(line);
        whole.push_back('\n');
        // Straight to the file, in one write (a pipe or a terminal may take it in parts): nothing waits
        // in a buffer for a flush, and no other writer's line can land inside this one.
        std::fflush(s.out);
        const int fd = fileno(s.out);
        std::size_t done = 0;
        while (done < whole.size()) {
            const ssize_t wrote = ::write(fd, whole.data() + done, whole.size() - done);
            // A write interrupted by a signal before writing anything is tried again.
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            // On any other error or a zero-byte write, the rest of the line is given up.
            if (wrote <= 0) {
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }
}

bool logWanted() {
    return logState().wanted.load(std::memory_order_relaxed);
}

void setLogOutput(std::FILE* out) {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    s.out = out;
    s.update();
}

LogCapture::LogCapture() {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    s.captures.emplace_back(this, std::vector<std::string>{});
    s.update();
}

LogCapture::~LogCapture() {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    // Only this capture's entry is removed, by address; other captures keep their lines.
    std::erase_if(s.captures, [this](const auto& entry) { return entry.first == this; });
    s.update();
}

std::vector<std::string> LogCapture::lines() const {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    for (const auto& [capture, lines] : s.captures) {
        if (capture == this) {
            // Returns a copy taken under the lock.
            return lines;
        }
    }
    return {};
}

bool LogCapture::contains(std::string_view text) const {
    // Works on a copy, so the lock is not held while searching.
    const auto all = lines();
    return std::any_of(all.begin(), all.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

int LogCapture::count(std::string_view line) const {
    const auto all = lines();
    // Counts lines that equal `line` exactly, not ones that merely contain it.
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

void LogCapture::clear() {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    for (auto& [capture, lines] : s.captures) {
        if (capture == this) {
            lines.clear();
        }
    }
}

}  // namespace platform::foundation
