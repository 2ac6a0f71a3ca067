#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/backend/ClientPace.h"
#include "tools/backend/TcpProgress.h"

namespace vomo::tools {

/// The connections the listener holds: how many, from where, in which phase of a request, which of them
/// gives way for a newcomer, and when each is let go. It is the one place that decides who is held and who is
/// let go: the event loop's own timeouts are off.
///
/// Each is counted here, once, when the event loop has taken it (`admit`), so the counts are exact whatever
/// threads take connections at once. The total is the event loop's own limit: past it, the event loop takes
/// no connection, and newcomers wait in the listening socket's backlog, in the order they came, as with any
/// server; here the watch, seeing them wait (`setWaiting`), lets go as many of those held as wait beyond the
/// free places, where some show no sign of a client at work (`makeRoom`), and the event loop takes the
/// waiting ones in their place. One past a bound of its address (its address's share, or the share of all
/// other addresses than the machine's own) takes the place of one within that bound at once, or is refused.
/// Those that give way, in this order:
///  1. one that has sent nothing since it was opened (a tenth of a second ago or more; three seconds, where
///     the kernel had to retry its handshake and may have dropped its client's first bytes), the longest
///     waiting first;
///  2. a head or body that moves slower than `kSlowPace` (a client that sends a byte now and then), the
///     slowest first;
///  3. a reply whose client has taken nothing, while bytes waited for it, for longer than a client reading
///     `kSlowPace` would need to read what it holds, within `ClientPace::kLongestAllowance`
///     (`ClientPace::stalled`: a client that reads nothing, or has stopped), the one quiet longest first;
///  4. one kept between two requests for a second or more whose next request has not come, the longest
///     waiting first;
///  5. a reply whose client has taken slower than `kSlowPace` since its first reply began, the slowest first.
/// One about to give way is looked at once more first: its client's next bytes may have come since the last
/// look. Any other is at work, and a newcomer waits for it: a request being handled (from `handling` until
/// its reply goes out; one let go before, or whose client has left, is never handed over); a head or body
/// whose bytes all came before it began, for a second (the event loop is reading it, once its thread runs,
/// which a loaded machine may put off for a good part of a second), or begun less than a tenth of a second
/// ago (no pace yet); a head or body moving at `kSlowPace` or faster, and a reply whose client is not stalled
/// and has taken that fast; a connection whose client still takes an earlier reply so while its next request
/// comes; a reply its client has had no time to take yet (begun less than a second ago, nothing of the
/// connection's waiting before it, none of it taken); a connection kept for less than a second, or whose next
/// request has come.
///
/// Paces are what the connection's socket moved, as the socket tells (`Progress`), judged by `ClientPace`:
/// the bytes it received for a head or a body over the last one to two seconds since its request began (its
/// opening, or its last reply's end); the bytes its client took of replies since its first reply began, and
/// how long it has taken nothing while bytes waited. The thread that watches the deadlines looks at every
/// head, body and reply on its way a few times a second.
///
/// Each phase but handling also has an end: a head must be whole by its deadline, a body by another (and is
/// let go once silent for the idle time), a reply taken whole by a third (and is let go once its client has
/// taken nothing for the idle time and over a whole taking span: a client that reads at `kSlowPace` takes
/// some within that span, however its window steps; once the listener stops, after the idle time alone); a
/// connection kept for its next request is let go at the end of its wait unless its next request's bytes
/// have come by then. The event loop's own timeout is a wait between two bytes, which a client that sends or
/// reads a byte now and then never reaches, and which cut replies whose clients' windows stay shut for
/// seconds between two steps: here the whole of each phase has its time, whatever its pace. A thread of its
/// own watches; it starts with the first connection.
///
/// A connection let go (a deadline passed, or another took its place) has its socket shut down and is no
/// longer counted: the event loop then sees its end and closes it.
class HeldConnections {
  public:
    using Clock = std::chrono::steady_clock;
    /// How many bytes a socket has moved so far, each way; none where it cannot tell.
    using Progress = std::function<std::optional<TcpProgress::Bytes>(int socket)>;
    /// How many new connections wait for the event loop to take them.
    using Waiting = std::function<std::size_t()>;

    struct Limits {
        /// The event loop's own limit: it takes no connection past it.
        std::size_t total = 1024;
        /// Of one address other than `own`.
        std::size_t perAddress = 128;
        /// What `own` keeps from the other addresses: they hold `total - ownShare` between them at most.
        std::size_t ownShare = 128;
        /// The machine's own address (IPv4, network order), whose clients are bounded by the total alone.
        std::uint32_t own = 0;
        /// How long a body may be silent, and a reply's client take nothing (over a whole taking span too).
        Clock::duration idle = std::chrono::seconds(5);
    };

    enum class Admission {
        held,
        /// Held, in place of another.
        heldInPlaceOfAnother,
        /// Refused: its socket is shut down.
        refused,
    };

    /// Bytes a second, both ways, below which a head, body or reply shows no client at work.
    static constexpr double kSlowPace = ClientPace::kSlowPace;

    HeldConnections();
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    /// Before the first `admit`.
    void setLimits(const Limits& limits) { limits_ = limits; }
    /// Before the first `admit`; by default the kernel's count of a TCP socket's bytes.
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    /// Before the first `admit`: the time paces are counted by (the steady clock, unless a test moves its
    /// own).
    void setNow(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    /// Before the first `admit`: how many newcomers wait (none, unless set), and what is told of those let go
    /// for them.
    void setWaiting(Waiting waiting) { waiting_ = std::move(waiting); }
    void setMadeRoom(std::function<void(std::size_t letGo)> madeRoom) { madeRoom_ = std::move(madeRoom); }
    /// Before the first `admit`: what is told of a request let go, not handed over, as its client (of
    /// `address`, IPv4 in network order) had left; on the thread that asked to hand it over (`handling`),
    /// before it is answered.
    void setLeft(std::function<void(std::uint32_t address)> left) { left_ = std::move(left); }

    /// A new connection `key` on `socket` from `address` (IPv4, network order), whose first head must be
    /// whole by `headDue`. The event loop takes none past the total; one past its address's bounds takes the
    /// place of another within them, or is refused.
    Admission admit(const void* key, int socket, std::uint32_t address, Clock::time_point headDue);
    /// Its request line has come: its head is on its way, with the deadline it had.
    void begins(const void* key);
    /// Its head is whole and its body is to come, whole by `bodyDue`.
    void awaitBody(const void* key, Clock::time_point bodyDue);
    /// Its request is whole and is to be handed over: from now on it is held, without a deadline, and gives
    /// way to nobody until its reply goes out. False when it has been let go already, or its client has left
    /// (closed its side, or reset: `TcpProgress::Bytes::clientLeft`), and is let go now: its request must not
    /// be done, as its client has been told nothing, or has given up on it.
    bool handling(const void* key);
    /// Its reply goes out, to be taken whole by `replyDue`.
    void replying(const void* key, Clock::time_point replyDue);
    /// It is kept for its next request until `keptUntil`; that request's head must be whole by `headDue`.
    /// `requestBytes`: what the event loop read of the connection for the request just answered (its head as
    /// it came, its body), where it can tell.
    void awaitHead(const void* key, Clock::time_point keptUntil, Clock::time_point headDue,
                   std::optional<std::uint64_t> requestBytes = std::nullopt);
    /// It is closed, or about to be: its socket is not to be touched any more. The event loop calls this
    /// before it closes the socket, so a socket this holds is never one the process reuses for another.
    void closed(const void* key);
    /// The listener stops: from now on a reply whose client has taken nothing for the idle time is let go,
    /// however much it may hold, so that the stop waits for no client that reads nothing.
    void ending();
    /// Ends the watch over the deadlines and forgets every connection (a later `admit` starts again).
    void stop();

    /// Connections held now, in all and from other addresses than the own.
    std::size_t held() const;
    std::size_t strangers() const;
    /// Replies held now whose clients are stalled (`ClientPace::stalled`), as the last looks found them.
    std::size_t stalled() const;
    /// Looks at the pace of every head, body and reply on its way, and lets go of a body silent for the idle
    /// time and a reply whose client has taken nothing that long, as the watch does a few times a second
    /// (tests that move their own time call it themselves).
    void lookAtPaces();
    /// Lets go, of those held, as many as newcomers wait beyond the free places, of those that show no sign
    /// of a client at work, in the order above, as the watch does after each look; how many.
    std::size_t makeRoom();

  private:
    enum class Phase { opened, kept, head, body, handling, reply };

    struct Entry {
        int socket = -1;
        std::uint32_t address = 0;
        Phase phase = Phase::opened;
        /// When its phase began, as a count of such beginnings: the smallest is the oldest.
        std::uint64_t since = 0;
        Clock::time_point openedAt;
        /// When its phase began.
        Clock::time_point phaseAt;
        bool hasDue = false;
        Clock::time_point due;
        /// Kept: when its next request's head must be whole, once its bytes have come.
        Clock::time_point headDue;
        ClientPace pace;
        /// Its reply began with nothing of the connection's waiting for its client.
        bool replyAlone = false;
        /// What its client had taken when its reply began.
        std::uint64_t takenBefore = 0;
        /// What its client had sent when its phase began (kept: when its last reply ended).
        std::uint64_t receivedBefore = 0;
        /// What the event loop read of it for the requests answered so far; none once it could not tell.
        std::optional<std::uint64_t> requestsRead = 0;
    };
    /// How a connection that may give way stands, as last looked at.
    enum class Standing {
        /// It moves at a pace, or may not be judged yet: it does not give way.
        atWork,
        /// A head or body slower than `kSlowPace`.
        slow,
        /// A reply whose client has taken nothing for a while, and does not read or has stopped.
        quiet,
        /// A reply whose client reads, slower than `kSlowPace`.
        lagging,
    };
    struct Judged {
        Standing standing;
        /// What orders those of one standing, the first to give way first: a pace, or how long a client has
        /// been quiet (negated).
        double order = 0;
    };
    using Entries = std::unordered_map<const void*, Entry>;
    using Queue = std::set<std::pair<std::uint64_t, const void*>>;

    void run();
    /// Moves the connection into `phase` now, with `due` as its deadline (none: no deadline).
    void enter(const void* key, Entry& entry, Phase phase, std::optional<Clock::time_point> due);
    void leave(const void* key, Entry& entry);
    Queue* queueOf(Phase phase);
    /// Which connections within the bound `within` give way, `count` at most, the first to go first; fewer
    /// where the others are at work.
    template <typename Within>
    std::vector<Entries::iterator> victims(const Within& within, Clock::time_point now, std::size_t count);
    /// Looks at the connection's socket now.
    void look(Entry& entry, Clock::time_point now);
    /// Its phase has begun: what its client has sent so far is looked at.
    void begun(Entry& entry);
    /// Its deadline has passed: it is let go, or, kept, goes on to the head of its next request where that
    /// has come.
    void expire(Entries::iterator found, Clock::time_point now);
    /// How a head, body or reply on its way stands, as last looked at.
    static Judged judge(const Entry& entry, Clock::time_point now);
    /// Whether the client of a connection kept, or sending its next request, still takes an earlier reply at
    /// a pace (one that sends its requests all at once reads their replies while the next is read).
    static bool takesEarlierReply(const Entry& entry);
    /// Whether the client of a connection kept, as last looked at, has sent bytes of its next request.
    static bool nextRequestCame(const Entry& entry);
    /// How long a connection that has sent nothing yet may have its first bytes on their way.
    static Clock::duration shortestLifeOf(const Entry& entry);
    /// Shuts the connection down and counts it no more.
    void letGo(Entries::iterator found);
    /// Counts it no more.
    void forget(Entries::iterator found);
    bool isOwn(std::uint32_t address) const { return address == limits_.own; }
    std::size_t strangersBound() const;

    Limits limits_;
    Progress progress_;
    Waiting waiting_;
    std::function<void(std::size_t)> madeRoom_;
    std::function<void(std::uint32_t)> left_;
    std::function<Clock::time_point()> now_ = &Clock::now;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Entries held_;
    std::unordered_map<std::uint32_t, std::size_t> perAddress_;
    std::size_t strangers_ = 0;
    std::uint64_t beginnings_ = 0;
    Queue opened_;
    Queue kept_;
    /// Heads, bodies and replies on their way.
    Queue moving_;
    std::set<std::pair<Clock::time_point, const void*>> dues_;
    /// The listener stops (`ending`).
    bool ending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vomo::tools
