#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "tools/backend/TcpProgress.h"

namespace vomo::tools {

/// How a connection's client keeps up, as a series of looks at its socket tells: the pace at which it sends,
/// the pace at which it takes what it is sent, and how long it has taken nothing while bytes waited for it.
/// One for each connection `HeldConnections` holds, used under its lock.
///
/// What a client takes moves in steps, however steadily it reads: its window, once full, opens again only
/// when it has read about as much as it holds (measured on Linux over loopback, with 64-KB segments and
/// 1.4-KB ones alike: a client of the usual buffer reading 45 KB/s takes nothing for up to 2.7 s between two
/// steps, one reading 8 KB/s for up to 16 s, one with a buffer of 1 MB reading 45 KB/s for 8.5 s after its
/// first 2 MB; one with a buffer of 4 KB reading 4.5 KB/s takes 6 KB every 1.3 s). So:
///  - its pace of taking is what it took since its first reply began: it took its first window at once, so a
///    client that reads at a pace has taken that pace's worth for every second since, however its window
///    steps, where a span cut anywhere would count a step more or less than it read;
///  - it may be quiet (bytes waiting, nothing taken) for as long as what it may hold takes to read at the
///    pace of a slow phone network (`kShopperPace`) and half as long again; a client of a small buffer (one
///    asked of 20 KB at most, which the kernel doubles: a window of 20 KB) as long as a client reading
///    `kSlowPace` needs to read all it may hold, and any other as long as such a client needs for 16 KB at
///    least: half a second at least, `kLongestAllowance` at most. So a reader of a small buffer keeps its
///    place however its steps fall, and one that reads nothing, whatever its buffer, is told within seconds.
/// A client that reads nothing takes its first window at once and then nothing, ever, as a client that reads
/// slower than that looks for a while: how long each has been quiet orders them.
class ClientPace {
  public:
    using Clock = std::chrono::steady_clock;

    /// Bytes a second, both ways, below which a client shows no one at work: far below any network a shopper
    /// is on, far above a byte now and then.
    static constexpr double kSlowPace = 4096;
    /// Bytes a second of the slowest network a shopper's phone is on (a poor 3G link).
    static constexpr double kShopperPace = 45000;
    /// The longest a client may be quiet before it looks stalled: past the longest quiet of a reader at a
    /// phone's pace (8.5 s, a buffer of 1 MB at 45 KB/s), well within a reply's deadline.
    static constexpr std::chrono::seconds kLongestAllowance{10};

    /// For a connection opened at `opened`.
    explicit ClientPace(Clock::time_point opened = {});

    /// What its socket has moved by `now`.
    void look(Clock::time_point now, const TcpProgress::Bytes& moved);
    /// Its client's next request begins: its pace of sending is counted from the last look on, not before.
    void beginsSending();
    /// A reply to it begins at `at`: its pace of taking is counted from the first.
    void replyBegins(Clock::time_point at);

    /// Whether it has been looked at.
    bool seen() const { return seen_; }
    /// The last look (once seen).
    Clock::time_point lastAt() const { return last_.at; }
    const TcpProgress::Bytes& last() const { return last_.moved; }

    /// Bytes a second the client sent, over the last one to two seconds and since its request began (its
    /// connection's opening, or its last reply's end): long enough to take in a client that sends in bursts
    /// (a form in parts half a second apart), short enough that one that stops soon shows it. None before the
    /// first look.
    std::optional<double> sending() const;
    /// How long it has sent nothing, as last looked at.
    Clock::duration silent() const { return last_.at - sentAt_; }

    /// Bytes a second the client took since its first reply began. None before the first look, or before a
    /// reply.
    std::optional<double> taking() const;
    /// How long bytes have waited for the client with none taken, as last looked at (0 while none wait).
    Clock::duration quiet() const;
    /// How long it may be quiet before it looks stalled: what it may hold, read at `kShopperPace` and half as
    /// long again, or at `kSlowPace` (all of it for a client of a small buffer, up to 16 KB of it for any
    /// other); half a second at least, `kLongestAllowance` at most.
    Clock::duration allowance() const;
    /// It has been quiet for longer than it may be.
    bool stalled() const { return quiet() > allowance(); }
    /// Its client took no byte over a whole taking span while bytes waited for it.
    bool takesNothing() const { return quiet() >= takingSpan(); }
    /// What a client reading at `kSlowPace` needs to read what it may hold (a quarter of a second at least).
    Clock::duration takingSpan() const;

  private:
    struct Look {
        Clock::time_point at;
        TcpProgress::Bytes moved;
    };

    /// What the client may hold unread: no more than it has taken, nor than its buffer (about one and a half
    /// of the widest window it offered).
    std::uint64_t mayHold() const;

    Clock::time_point opened_;
    bool seen_ = false;
    /// When its first reply began, once one has.
    std::optional<Clock::time_point> replied_;
    Look last_;
    /// The looks the pace of sending is counted from: it starts at `sentFrom_`, one to two seconds back;
    /// `sentNext_` becomes the start when `sentFrom_` is too old.
    Look sentFrom_;
    Look sentNext_;
    /// The last look before its request began.
    Look begun_;
    /// The look at which it was last seen to have sent more.
    Clock::time_point sentAt_;
    /// Since when every look has found bytes waiting for the client and none more taken.
    Clock::time_point quietSince_;
    /// The largest window the client has been seen to offer.
    std::uint64_t widestWindow_ = 0;
};

}  // namespace vomo::tools
