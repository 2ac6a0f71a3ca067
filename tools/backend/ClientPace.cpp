#include "tools/backend/ClientPace.h"

#include <algorithm>

namespace vomo::tools {

namespace {

/// A pace of sending is counted over one to two of these.
constexpr auto kSendingSpan = std::chrono::seconds(1);
/// A span of taking is this long at least: a round trip, a look or two.
constexpr auto kShortestTakingSpan = std::chrono::milliseconds(250);
/// A pace is counted over this at least: a client's first packet (a head that came whole) is no pace in
/// itself.
constexpr auto kLeastTime = std::chrono::milliseconds(100);
/// A client may be quiet this long, however little it holds.
constexpr auto kLeastAllowance = std::chrono::milliseconds(500);
/// The widest window a client of a small buffer offers, with room to spare. One that asks for a buffer of
/// 16 KB gets 32 KB (the kernel doubles what is asked), offers windows of up to 16 KB, yet holds 24 to
/// 28.5 KB before it reads any (the kernel's accounting of it differs between machines), and takes what it
/// is sent in steps of 16 KB (measured over loopback: reading 4.5 KB/s, it is quiet for up to 5.5 s between
/// two steps); one that asks for 20 KB offers 20 KB, holds 30 KB, and is quiet for up to 7 s. Such a client
/// may be quiet as long as it takes to read all it may hold at `kSlowPace`.
constexpr std::uint64_t kSmallWindow = 24 * 1024;
/// A client of a wider window may be quiet as long as this takes to read at `kSlowPace`, at least.
constexpr std::uint64_t kSmallBuffer = 16 * 1024;

ClientPace::Clock::duration atPace(std::uint64_t bytes, double pace) {
    return std::chrono::duration_cast<ClientPace::Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(bytes) / pace));
}

double inSeconds(ClientPace::Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

}  // namespace

ClientPace::ClientPace(Clock::time_point opened)
    : opened_(opened),
      sentFrom_{opened, {}},
      sentNext_{opened, {}},
      begun_{opened, {}},
      sentAt_(opened),
      quietSince_(opened) {}

void ClientPace::look(Clock::time_point now, const TcpProgress::Bytes& moved) {
    const auto before = seen_ ? last_.at : opened_;
    const bool sentMore = moved.received != last_.moved.received;
    const bool tookMore = moved.taken != last_.moved.taken;
    last_ = {now, moved};
    seen_ = true;
    // A window the kernel has kept its segments to half of was at least twice as wide as they are.
    widestWindow_ = std::max({widestWindow_, std::uint64_t{moved.window}, 2 * std::uint64_t{moved.segment}});
    if (sentMore)
        sentAt_ = now;
    if (now - sentNext_.at >= kSendingSpan) {
        sentFrom_ = sentNext_;
        sentNext_ = last_;
    }
    if (tookMore) {
        // It took the last of it when it last acknowledged anything (or later: since the last look).
        quietSince_ = std::max(before, now - std::chrono::milliseconds(moved.sinceAcknowledged));
    }
    if (!moved.waiting)
        quietSince_ = now;
}

void ClientPace::beginsSending() {
    begun_ = last_;
    if (!seen_)
        begun_.at = opened_;
}

void ClientPace::replyBegins(Clock::time_point at) {
    if (!replied_)
        replied_ = at;
}

std::optional<double> ClientPace::sending() const {
    if (!seen_)
        return std::nullopt;
    const auto& from = begun_.at > sentFrom_.at ? begun_ : sentFrom_;
    return static_cast<double>(last_.moved.received - from.moved.received) /
           inSeconds(std::max<Clock::duration>(last_.at - from.at, kLeastTime));
}

std::optional<double> ClientPace::taking() const {
    if (!seen_ || !replied_)
        return std::nullopt;
    return static_cast<double>(last_.moved.taken) /
           inSeconds(std::max<Clock::duration>(last_.at - *replied_, kLeastTime));
}

ClientPace::Clock::duration ClientPace::quiet() const {
    return seen_ && last_.moved.waiting ? last_.at - quietSince_ : Clock::duration{0};
}

ClientPace::Clock::duration ClientPace::allowance() const {
    const auto holds = mayHold();
    const bool small = widestWindow_ > 0 && widestWindow_ <= kSmallWindow;
    const auto slowly = small ? holds : std::min(holds, kSmallBuffer);
    return std::clamp<Clock::duration>(
        std::max(atPace(holds, kShopperPace) * 3 / 2, atPace(slowly, kSlowPace)), kLeastAllowance,
        kLongestAllowance);
}

std::uint64_t ClientPace::mayHold() const {
    const auto taken = last_.moved.taken;
    return widestWindow_ > 0 ? std::min(taken, 2 * widestWindow_) : taken;
}

ClientPace::Clock::duration ClientPace::takingSpan() const {
    return std::max<Clock::duration>(kShortestTakingSpan, atPace(mayHold(), kSlowPace));
}

}  // namespace vomo::tools
