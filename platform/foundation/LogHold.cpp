/*
 * Keeps a per-thread stack of holds, linked through outer_, with innermost as its top. keep adds a
 * line to the top hold; release passes the lines outward or, when no hold takes them, writes them
 * through logLine.
 */
#include "platform/foundation/LogHold.h"

#include <utility>

namespace platform::foundation {
namespace {

thread_local LogHold* innermost = nullptr;

}  // namespace

LogHold::LogHold(Kind kind) : outer_(innermost), kind_(kind) {
    innermost = this;
}

LogHold::~LogHold() {
    release();
    // The pop comes after release, so released lines reach the outer hold while the thread still
    // has it.
    innermost = outer_;
}

void LogHold::release() {
    auto lines = std::exchange(lines_, {});
    LogHold* into = outer_;
    if (kind_ == Kind::Changes) {
        // A Changes hold passes its lines to the nearest Changes hold, skipping Lines holds; when
        // there is none, they go to outer_ as usual.
        for (auto* around = outer_; around; around = around->outer_) {
            if (around->kind_ == Kind::Changes) {
                into = around;
                break;
            }
        }
    }
    if (into) {
        into->lines_.insert(into->lines_.end(), std::make_move_iterator(lines.begin()),
                            std::make_move_iterator(lines.end()));
        return;
    }
    // Past this hold: the thread holds no other.
    innermost = nullptr;
    for (const auto& line : lines)
        logLine(line);
    innermost = this;
}

void LogHold::drop() {
    lines_.clear();
}

bool LogHold::keep(std::string_view line) {
    if (!innermost)
        return false;
    innermost->lines_.emplace_back(line);
    return true;
}

}  // namespace platform::foundation
