#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "tools/backend/TcpProgress.h"

namespace vomo::tools {

/// How a connection's client keeps up, as a series of looks at its socket tells: the pace at which it sends,
/// the pace at which it takes what it is sent, and whether it takes nothing while bytes wait for it. One for
/// each connection `HeldConnections` holds, used under its lock.
///
/// What a client takes moves in steps, however steadily it reads: its window, once full, opens again only
/// when it has read about as much as it holds (measured on Linux over loopback, with 64-KB segments and
/// 1.4-KB ones alike, up to one and a half of the widest window it offered: a client of the usual buffer
/// reading 45 KB/s takes nothing for up to 2.7 s, one reading 4 KB/s for 16 s). It holds no more than it has
/// taken, nor than its buffer, and its window opens at the latest once it has read what it holds: so a
/// client that reads at `kSlowPace` or faster takes a byte at least once in the time that takes. That is the
/// span a pace of taking is judged over (a quarter of a second at least): half a second for a client with a
/// buffer of 2 KB, which takes 2 KB at first; 31 s for one of the usual buffer on loopback, which takes its
/// first 128 KB at once, and 46 s once it has taken more (twice its window of 93 KB). Before a connection
/// has been watched that long, its pace since its opening counts: its client took its first window at once,
/// so one that reads at a pace has taken at least that pace's worth for every second since.
class ClientPace {
  public:
    using Clock = std::chrono::steady_clock;

    /// Bytes a second, both ways, below which a client shows no one at work: far below any network a shopper
    /// is on, far above a byte now and then.
    static constexpr double kSlowPace = 4096;

    /// For a connection opened at `opened`.
    explicit ClientPace(Clock::time_point opened = {}) : opened_(opened) {}

    /// What its socket has moved by `now`.
    void look(Clock::time_point now, const TcpProgress::Bytes& moved);

    /// Whether it has been looked at.
    bool seen() const { return seen_; }
    /// The last look (once seen).
    Clock::time_point lastAt() const { return last_.at; }
    const TcpProgress::Bytes& last() const { return last_.moved; }

    /// Bytes a second the client sent, over the last one to two seconds: long enough to take in a client
    /// that sends in bursts (a form in parts half a second apart), short enough that one that stops soon
    /// shows it. None before the first look.
    std::optional<double> sending() const;
    /// Bytes a second the client took, over the last one to two taking spans. None before the first look.
    std::optional<double> taking() const;
    /// Its client took no byte over a whole taking span while bytes waited for it.
    bool takesNothing() const;
    /// The span a pace of taking is judged over.
    Clock::duration takingSpan() const;

  private:
    struct Look {
        Clock::time_point at;
        TcpProgress::Bytes moved;
    };
    /// The looks a pace is counted from: it starts at `from`, one to two spans back once the connection has
    /// been watched that long; `next` becomes the start when `from` is too old.
    struct Span {
        Look from;
        Look next;
    };
    using Count = std::uint64_t (*)(const TcpProgress::Bytes&);

    void moveOn(Span& span, Clock::duration length) const;
    std::optional<double> paceOver(const Span& span, Clock::duration length, Count count) const;

    Clock::time_point opened_;
    bool seen_ = false;
    Look last_;
    Span sent_;
    Span taken_;
    /// Since when every look has found bytes waiting for the client and none more taken.
    Clock::time_point quietSince_;
    /// The largest window the client has been seen to offer.
    std::uint64_t widestWindow_ = 0;
};

}  // namespace vomo::tools
