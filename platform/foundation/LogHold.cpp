#include "platform/foundation/LogHold.h"

#include <utility>

namespace platform::foundation {
namespace {

thread_local LogHold* innermost = nullptr;

}  // namespace

LogHold::LogHold() : outer_(innermost) {
    innermost = this;
}

LogHold::~LogHold() {
    release();
    innermost = outer_;
}

void LogHold::release() {
    auto lines = std::exchange(lines_, {});
    if (outer_) {
        outer_->lines_.insert(outer_->lines_.end(), std::make_move_iterator(lines.begin()),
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
