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

#include "tools/backend/ClientPace.h"
#include "tools/backend/TcpProgress.h"

namespace vomo::tools {

/// The connections the listener holds: how many, from where, in which phase of a request, which of them
/// gives way when a new one would pass a bound, and when each is let go. It is the one place that decides
/// who is held and who is let go: the event loop's own timeouts are off.
///
/// Each is counted here, once, when the event loop has taken it (`admit`), so the counts are exact whatever
/// threads take connections at once. A connection past a bound (its address's share, the share of all other
/// addresses than the machine's own, the total) takes the place of the connection within that bound that
/// shows least sign of a client at work, in this order:
///  1. one that has sent nothing since it was opened (a tenth of a second ago or more), the longest waiting
///     first;
///  2. one whose head or body moves slower than `kSlowPace` (a client that sends a byte now and then), the
///     slowest first;
///  3. a reply whose client has taken nothing, while bytes waited for it, for longer than a client reading
///     steadily would between two of its window's steps (`ClientPace::stalled`: what it holds, read at the
///     pace of a slow phone network, or twice its longest quiet so far: a client that reads nothing, or has
///     stopped), the one quiet longest first;
///  4. one opened moments ago that has sent nothing yet (its first bytes may be on their way), the oldest
///     first;
///  5. one whose head or body began moments ago slower than `kSlowPace` (a tenth of a second says nothing of
///     a pace: a head that came in one packet is a few hundred bytes), the slowest first;
///  6. one whose socket cannot tell its pace, the oldest first;
///  7. one kept between two requests for a second or more whose next request has not come, the longest
///     waiting first;
///  8. a reply whose client has taken slower than `kSlowPace` since its connection opened, the slowest
///     first;
///  9. a head on a new connection, not seen whole, begun less than a second ago, none of its bytes come
///     since it began (the event loop may be reading it whole, once its thread runs, or it stopped halfway),
///     the oldest first.
/// One about to give way is looked at once more first: its client's next bytes may have come since the last
/// look.
/// Never given way: a request being handled (from `handling` until its reply goes out; one let go before is
/// never handed over); a head whose whole bytes wait for the event loop to read them, or were seen whole
/// there, or, on a connection that has had a reply, a head or body whose bytes all came before it began,
/// for a second after it began (the event loop is reading it, once its thread runs, which a loaded machine
/// may put off for a good part of a second; on a new connection a head not seen whole gives way last, as one
/// that stops halfway looks the same); a head or body moving at `kSlowPace` or faster, and a reply whose
/// client is not stalled and has taken that fast; a connection whose client still takes an earlier reply so
/// while its next request comes; a reply its client has had no time to take yet (begun less than a second
/// ago, nothing of the connection's waiting before it, none of it taken); a connection kept for less than a
/// second, or whose next request has come. Where every connection within the bound is such, the new one is
/// refused.
///
/// Paces are what the connection's socket moved, as the socket tells (`Progress`), judged by `ClientPace`:
/// the bytes it received for a head or a body over the last one to two seconds since its request began (its
/// opening, or its last reply's end); the bytes its client took of replies since the opening, and how long
/// it has taken nothing while bytes waited. The thread that watches the deadlines looks at every head, body
/// and reply on its way a few times a second.
///
/// Each phase but handling also has an end: a head must be whole by its deadline, a body by another (and is
/// let go once silent for the idle time), a reply taken whole by a third (and is let go once its client has
/// taken nothing for the idle time and over a whole taking span: a client that reads at `kSlowPace` takes
/// some within that span, however its window steps); a connection kept for its next request is let go at
/// the end of its wait unless its next request's bytes have come by then. The event loop's own timeout is a
/// wait between two bytes, which a client that sends or reads a byte now and then never reaches, and which
/// cut replies whose clients' windows stay shut for seconds between two steps: here the whole of each phase
/// has its time, whatever its pace. A thread of its own watches; it starts with the first connection.
///
/// A connection let go (a deadline passed, or another took its place) has its socket shut down and is no
/// longer counted: the event loop then sees its end and closes it.
class HeldConnections {
  public:
    using Clock = std::chrono::steady_clock;
    /// How many bytes a socket has moved so far, each way; none where it cannot tell.
    using Progress = std::function<std::optional<TcpProgress::Bytes>(int socket)>;

    struct Limits {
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

    /// A new connection `key` on `socket` from `address` (IPv4, network order), whose first head must be
    /// whole by `headDue`.
    Admission admit(const void* key, int socket, std::uint32_t address, Clock::time_point headDue);
    /// Its request line has come: its head is on its way, with the deadline it had.
    void begins(const void* key);
    /// Its head is whole and its body is to come, whole by `bodyDue`.
    void awaitBody(const void* key, Clock::time_point bodyDue);
    /// Its request is whole and is to be handed over: from now on it is held, without a deadline, and gives
    /// way to nobody until its reply goes out. False when it has been let go already: its request must not
    /// be done, as its client has been told nothing.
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
        /// A reply has gone out on it: its client is one at work.
        bool answered = false;
        /// What the event loop read of it for the requests answered so far; none once it could not tell.
        std::optional<std::uint64_t> requestsRead = 0;
        /// Its first request's head was seen whole in its socket before the event loop read it (until that
        /// head ends).
        bool headCameWhole = false;
    };
    /// How a connection that may give way stands, as last looked at.
    enum class Standing {
        /// It moves at a pace, or may not be judged yet: it does not give way.
        atWork,
        /// A head or body slower than `kSlowPace`.
        slow,
        /// A reply whose client has taken nothing for a while, and does not read or has stopped.
        quiet,
        /// A head or body begun moments ago, slower than `kSlowPace`.
        young,
        /// A reply whose client reads, slower than `kSlowPace`.
        lagging,
        /// A head begun moments ago on a new connection, all its bytes come before: read whole by the event
        /// loop, or stopped halfway.
        reading,
        /// Its socket cannot tell.
        unknown,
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
    /// Which connection within the bound `within` gives way; none when every one is being handled.
    template <typename Within>
    Entries::iterator victim(const Within& within, Clock::time_point now);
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
    /// Whether a whole request head waits in the socket for the event loop to read it.
    static bool headWaits(int socket);
    /// Shuts the connection down and counts it no more.
    void letGo(Entries::iterator found);
    /// Counts it no more.
    void forget(Entries::iterator found);
    bool isOwn(std::uint32_t address) const { return address == limits_.own; }
    std::size_t strangersBound() const;

    Limits limits_;
    Progress progress_;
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
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vomo::tools
