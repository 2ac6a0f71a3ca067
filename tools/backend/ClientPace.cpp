#include "tools/backend/ClientPace.h"

#include <algorithm>

namespace vomo::tools {

namespace {

/// A pace of sending is counted over one to two of these.
constexpr auto kSendingSpan = std::chrono::seconds(1);
/// A span of taking is this long at least: a round trip, a look or two.
constexpr auto kShortestTakingSpan = std::chrono::milliseconds(250);
/// A pace since the opening is counted over this at least: a client's first packet (a head that came
/// whole) is no pace in itself.
constexpr auto kLeastTime = std::chrono::milliseconds(100);

double inSeconds(ClientPace::Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

std::uint64_t bytesReceived(const TcpProgress::Bytes& moved) {
    return moved.received;
}

std::uint64_t bytesTaken(const TcpProgress::Bytes& moved) {
    return moved.taken;
}

}  // namespace

void ClientPace::look(Clock::time_point now, const TcpProgress::Bytes& moved) {
    const bool first = !seen_;
    const bool tookMore = !first && moved.taken != last_.moved.taken;
    const auto before = last_.at;
    last_ = {now, moved};
    // A window the kernel has kept its segments to half of was at least twice as wide as they are.
    widestWindow_ = std::max({widestWindow_, std::uint64_t{moved.window}, 2 * std::uint64_t{moved.segment}});
    if (first || !moved.waiting) {
        quietSince_ = now;
    } else if (tookMore) {
        // It took the last of it when it last acknowledged anything (or later: since the last look).
        quietSince_ = std::max(before, now - std::chrono::milliseconds(moved.sinceAcknowledged));
    }
    if (first) {
        seen_ = true;
        sent_ = taken_ = {last_, last_};
        return;
    }
    moveOn(sent_, kSendingSpan);
    moveOn(taken_, takingSpan());
}

void ClientPace::moveOn(Span& span, Clock::duration length) const {
    // The span moves on: it starts one to two lengths back.
    if (last_.at - span.next.at >= length) {
        span.from = span.next;
        span.next = last_;
    }
}

std::optional<double> ClientPace::paceOver(const Span& span, Clock::duration length, Count count) const {
    if (!seen_)
        return std::nullopt;
    if (last_.at - span.from.at >= length)
        return static_cast<double>(count(last_.moved) - count(span.from.moved)) /
               inSeconds(last_.at - span.from.at);
    return static_cast<double>(count(last_.moved)) /
           inSeconds(std::max<Clock::duration>(last_.at - opened_, kLeastTime));
}

std::optional<double> ClientPace::sending() const {
    return paceOver(sent_, kSendingSpan, &bytesReceived);
}

std::optional<double> ClientPace::taking() const {
    return paceOver(taken_, takingSpan(), &bytesTaken);
}

bool ClientPace::takesNothing() const {
    return seen_ && last_.moved.waiting && last_.at - quietSince_ >= takingSpan();
}

ClientPace::Clock::duration ClientPace::takingSpan() const {
    // What the client may hold unread: no more than it has taken, nor than its buffer (about one and a half
    // of the widest window it offered).
    const auto taken = last_.moved.taken;
    const auto held = widestWindow_ > 0 ? std::min(taken, 2 * widestWindow_) : taken;
    const auto reading = std::chrono::duration<double>(static_cast<double>(held) / kSlowPace);
    return std::max<Clock::duration>(kShortestTakingSpan,
                                     std::chrono::duration_cast<Clock::duration>(reading));
}

}  // namespace vomo::tools
