#include "tools/backend/HeldConnections.h"

#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "tools/backend/TcpProgress.h"

namespace vomo::tools {

namespace {

/// How often the heads, bodies and replies on their way are looked at: a syscall each, under the lock that
/// admits new connections.
constexpr auto kLookEvery = std::chrono::milliseconds(250);
/// A connection that may give way is looked at again when its last look is older than this.
constexpr auto kLookAgain = std::chrono::milliseconds(50);
/// A reply its client has had no time to take yet does not give way for this long, nor a connection whose
/// reply has just gone out, nor, on such a connection, a head or body whose bytes all came before it began:
/// each waits for the client's first take or for the event loop's thread to read on, which a loaded machine
/// may put off for a good part of a second.
constexpr auto kGrace = std::chrono::seconds(1);
/// A connection younger than this that has sent nothing yet may have its first bytes on their way, and one
/// whose head or body has begun has no pace yet: a head that came in one packet is a few hundred bytes.
constexpr auto kShortestLife = std::chrono::milliseconds(100);
/// A connection whose handshake the kernel had to retry (its queue of connections not yet taken was full)
/// may have had its client's first bytes dropped meanwhile: its client sends them again when its own timer
/// says, a fifth of a second after the first time and twice as long each time after (measured over loopback:
/// they came 0.3 to 0.5 s after the connection was taken in). Until then it is silent, and not yet idle.
constexpr auto kRetriedHandshakeLife = std::chrono::seconds(3);
/// The fewest bytes a request head takes ("A / HTTP/1.1", a bare LF, a blank line): fewer bytes sent after
/// the requests the event loop read are no request it has yet to read, but lines it skips (a CR LF some
/// clients send after a body) or the beginning of one still to come.
constexpr std::uint64_t kShortestHead = 14;

}  // namespace

HeldConnections::HeldConnections() : progress_(&TcpProgress::bytesMoved) {}

HeldConnections::~HeldConnections() {
    stop();
}

std::size_t HeldConnections::strangersBound() const {
    return limits_.total - std::min(limits_.ownShare, limits_.total);
}

HeldConnections::Admission HeldConnections::admit(const void* key, int socket, std::uint32_t address,
                                                  Clock::time_point headDue) {
    std::lock_guard lock(mutex_);
    // The watch is started first: should the thread not start, nothing has been counted yet.
    if (!thread_.joinable() && !stopping_)
        thread_ = std::thread([this] { run(); });
    const bool own = isOwn(address);
    const auto ofAddress = perAddress_.find(address);
    const std::size_t sameAddress = ofAddress != perAddress_.end() ? ofAddress->second : 0;
    // The narrowest bound of its address the connection would pass: one of the connections within it may give
    // way. (The event loop takes none past the total.)
    enum class Bound { none, address, strangers };
    auto bound = Bound::none;
    if (!own && sameAddress >= limits_.perAddress)
        bound = Bound::address;
    else if (!own && strangers_ >= strangersBound())
        bound = Bound::strangers;
    auto admission = Admission::held;
    if (bound != Bound::none) {
        const auto within = [&](const Entry& entry) {
            return !isOwn(entry.address) && (bound == Bound::strangers || entry.address == address);
        };
        const auto found = victims(within, now_(), 1);
        if (found.empty()) {
            ::shutdown(socket, SHUT_RDWR);
            return Admission::refused;
        }
        letGo(found.front());
        admission = Admission::heldInPlaceOfAnother;
    }
    // What may fail for want of memory comes before anything is counted, and is undone should it fail.
    std::size_t* ofThisAddress = own ? nullptr : &perAddress_[address];
    auto& entry = held_[key];
    entry.socket = socket;
    entry.address = address;
    entry.openedAt = now_();
    entry.pace = ClientPace(entry.openedAt);
    try {
        enter(key, entry, Phase::opened, headDue);
    } catch (...) {
        leave(key, entry);
        held_.erase(key);
        throw;
    }
    if (ofThisAddress != nullptr) {
        ++*ofThisAddress;
        ++strangers_;
    }
    // Every place taken: the watch looks for newcomers waiting.
    if (held_.size() == limits_.total)
        changed_.notify_one();
    return admission;
}

std::size_t HeldConnections::makeRoom() {
    const auto waiting = waiting_ ? waiting_() : 0;
    std::lock_guard lock(mutex_);
    const auto free = limits_.total - std::min(limits_.total, held_.size());
    if (waiting <= free)
        return 0;
    const auto found = victims([](const Entry&) { return true; }, now_(), waiting - free);
    for (const auto one : found)
        letGo(one);
    if (!found.empty() && madeRoom_)
        madeRoom_(found.size());
    return found.size();
}

template <typename Within>
std::vector<HeldConnections::Entries::iterator> HeldConnections::victims(const Within& within,
                                                                         Clock::time_point now,
                                                                         std::size_t count) {
    std::vector<Entries::iterator> chosen;
    // Those opened that have sent nothing, the longest waiting first; one opened moments ago may have its
    // first bytes on their way. One that has sent some is a head on its way: it is counted so from now on
    // (all its bytes came before it began: the event loop is reading them).
    std::vector<std::pair<const void*, Entry*>> started;
    for (const auto& [since, key] : opened_) {
        const auto candidate = held_.find(key);
        if (candidate == held_.end() || !within(candidate->second))
            continue;
        auto& entry = candidate->second;
        look(entry, now);
        if (entry.pace.seen() && entry.pace.last().received > 0)
            started.emplace_back(key, &entry);
        else if (now - entry.openedAt >= shortestLifeOf(entry) && chosen.size() < count)
            chosen.push_back(candidate);
    }
    for (const auto& [key, entry] : started) {
        const auto due = entry->hasDue ? std::optional(entry->due) : std::nullopt;
        enter(key, *entry, Phase::head, due);
        entry->receivedBefore = entry->pace.last().received;
    }
    if (chosen.size() == count)
        return chosen;
    // Those on their way, each in its standing: the slow ones the slowest first (the oldest of equals), the
    // quiet ones the longest quiet first.
    std::vector<std::pair<double, Entries::iterator>> slow;
    std::vector<std::pair<double, Entries::iterator>> quiet;
    std::vector<std::pair<double, Entries::iterator>> lagging;
    for (const auto& [since, key] : moving_) {
        const auto candidate = held_.find(key);
        if (candidate == held_.end() || !within(candidate->second))
            continue;
        auto& entry = candidate->second;
        // A look from before its phase began says nothing of a reply's client.
        if (!entry.pace.seen() || entry.pace.lastAt() <= entry.phaseAt ||
            now - entry.pace.lastAt() >= kLookAgain)
            look(entry, now);
        const auto judged = judge(entry, now);
        switch (judged.standing) {
            case Standing::atWork:
                break;
            case Standing::slow:
                slow.emplace_back(judged.order, candidate);
                break;
            case Standing::quiet:
                quiet.emplace_back(judged.order, candidate);
                break;
            case Standing::lagging:
                lagging.emplace_back(judged.order, candidate);
                break;
        }
    }
    // Each looked at once more before it goes, and taken if it gives way as readily still: its client's bytes
    // may have come since the last look (a head sent on its own, its body right behind it, looks slow until
    // the body is counted; a quiet client may have taken a step).
    const auto take = [&](std::vector<std::pair<double, Entries::iterator>>& ones,
                          std::initializer_list<Standing> readily) {
        std::stable_sort(ones.begin(), ones.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, candidate] : ones) {
            if (chosen.size() == count)
                return;
            auto& entry = candidate->second;
            look(entry, now);
            const auto again = judge(entry, now).standing;
            if (std::find(readily.begin(), readily.end(), again) != readily.end())
                chosen.push_back(candidate);
        }
    };
    take(slow, {Standing::slow});
    take(quiet, {Standing::quiet});
    // One kept for less than a second may have its next request in the event loop's hands already (a client
    // that sends its requests at once), its thread not yet run; one whose next request has come is a request.
    for (const auto& [since, key] : kept_) {
        if (chosen.size() == count)
            return chosen;
        const auto candidate = held_.find(key);
        if (candidate == held_.end() || !within(candidate->second) ||
            now - candidate->second.phaseAt < kGrace)
            continue;
        auto& entry = candidate->second;
        look(entry, now);
        if (!nextRequestCame(entry) && !takesEarlierReply(entry))
            chosen.push_back(candidate);
    }
    take(lagging, {Standing::quiet, Standing::lagging});
    return chosen;
}

HeldConnections::Clock::duration HeldConnections::shortestLifeOf(const Entry& entry) {
    return entry.pace.seen() && entry.pace.last().handshakeRetried ? Clock::duration(kRetriedHandshakeLife)
                                                                   : Clock::duration(kShortestLife);
}

void HeldConnections::look(Entry& entry, Clock::time_point now) {
    if (const auto moved = progress_ ? progress_(entry.socket) : std::nullopt)
        entry.pace.look(now, *moved);
}

void HeldConnections::begun(Entry& entry) {
    look(entry, entry.phaseAt);
    entry.receivedBefore = entry.pace.seen() ? entry.pace.last().received : 0;
}

bool HeldConnections::nextRequestCame(const Entry& entry) {
    if (!entry.pace.seen())
        return false;
    // Within its wait; or with the requests before it (a client that sends its requests at once), when the
    // event loop's thread, put off by a loaded machine, has not read it yet.
    const auto received = entry.pace.last().received;
    return received != entry.receivedBefore ||
           (entry.requestsRead && received >= *entry.requestsRead + kShortestHead);
}

bool HeldConnections::takesEarlierReply(const Entry& entry) {
    const auto& pace = entry.pace;
    return pace.seen() && pace.last().waiting && !pace.stalled() && pace.taking().value_or(0) >= kSlowPace;
}

HeldConnections::Judged HeldConnections::judge(const Entry& entry, Clock::time_point now) {
    const auto& pace = entry.pace;
    // A socket that cannot tell its pace shows no client that has stopped.
    if (!pace.seen())
        return {Standing::atWork};
    if (entry.phase != Phase::reply) {
        // All its bytes came before it began, moments ago: the event loop reads a head that came whole (or a
        // request sent with the ones before), and hands it over at once, once its thread runs. A head that
        // stops halfway looks the same for that moment; a newcomer waits for it.
        const bool begunWhole = pace.last().received == entry.receivedBefore && now - entry.phaseAt < kGrace;
        const double sending = pace.sending().value_or(0);
        if (begunWhole || now - entry.phaseAt < kShortestLife || sending >= kSlowPace ||
            takesEarlierReply(entry))
            return {Standing::atWork};
        return {Standing::slow, sending};
    }
    // It keeps up: nothing of its reply waits for it.
    if (!pace.last().waiting)
        return {Standing::atWork};
    // Its client must have had the time to take some of it.
    if (entry.replyAlone && pace.last().taken == entry.takenBefore && now - entry.phaseAt < kGrace)
        return {Standing::atWork};
    // The one quiet longest first: a client of a small buffer that reads, put off a moment too long by a
    // loaded machine, goes after one that has read nothing for seconds.
    if (pace.stalled())
        return {Standing::quiet, -std::chrono::duration<double>(pace.quiet()).count()};
    const double taking = pace.taking().value_or(0);
    if (taking >= kSlowPace)
        return {Standing::atWork};
    return {Standing::lagging, taking};
}

void HeldConnections::lookAtPaces() {
    std::lock_guard lock(mutex_);
    const auto now = now_();
    std::vector<Entries::iterator> done;
    for (const auto& [since, key] : moving_) {
        const auto found = held_.find(key);
        if (found == held_.end())
            continue;
        auto& entry = found->second;
        look(entry, now);
        const auto& pace = entry.pace;
        if (!pace.seen())
            continue;
        // A body silent for the idle time; a reply whose client has taken nothing that long, and for longer
        // than a client reading at `kSlowPace` would, however its window steps (once the listener stops, the
        // idle time alone: a stop waits for no client that reads nothing).
        if ((entry.phase == Phase::body && pace.silent() >= limits_.idle) ||
            (entry.phase == Phase::reply && pace.quiet() >= limits_.idle && (ending_ || pace.takesNothing())))
            done.push_back(found);
    }
    for (const auto found : done)
        letGo(found);
}

HeldConnections::Queue* HeldConnections::queueOf(Phase phase) {
    switch (phase) {
        case Phase::opened:
            return &opened_;
        case Phase::kept:
            return &kept_;
        case Phase::head:
        case Phase::body:
        case Phase::reply:
            return &moving_;
        case Phase::handling:
            return nullptr;
    }
    return nullptr;
}

void HeldConnections::enter(const void* key, Entry& entry, Phase phase,
                            std::optional<Clock::time_point> due) {
    leave(key, entry);
    entry.phase = phase;
    entry.phaseAt = now_();
    entry.since = ++beginnings_;
    if (auto* queue = queueOf(phase)) {
        queue->emplace(entry.since, key);
        // The watch looks at paces while there are any to look at.
        if (queue == &moving_ && moving_.size() == 1)
            changed_.notify_one();
    }
    if (due) {
        entry.hasDue = true;
        entry.due = *due;
        dues_.emplace(*due, key);
        if (dues_.begin()->second == key)
            changed_.notify_one();
    }
}

void HeldConnections::leave(const void* key, Entry& entry) {
    if (auto* queue = queueOf(entry.phase))
        queue->erase({entry.since, key});
    if (entry.hasDue)
        dues_.erase({entry.due, key});
    entry.hasDue = false;
}

void HeldConnections::begins(const void* key) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end() || (found->second.phase != Phase::opened && found->second.phase != Phase::kept))
        return;
    auto& entry = found->second;
    const auto due = entry.phase == Phase::kept ? std::optional(entry.headDue)
                     : entry.hasDue             ? std::optional(entry.due)
                                                : std::nullopt;
    enter(key, entry, Phase::head, due);
    begun(entry);
}

void HeldConnections::awaitBody(const void* key, Clock::time_point bodyDue) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return;
    auto& entry = found->second;
    // A body is no newer than its head: among equals, a head that was slow is let go before the others.
    const auto since = entry.since;
    enter(key, entry, Phase::body, bodyDue);
    moving_.erase({entry.since, key});
    entry.since = since;
    moving_.emplace(since, key);
    begun(entry);
}

bool HeldConnections::handling(const void* key) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return false;
    // A client that left while its request waited (in the backlog for a place, or for the event loop to
    // read it) has given up on it, and takes it as not done: a write done now would be done twice when it
    // asks again. The kernel has its FIN (or its reset) behind the request's bytes.
    auto& entry = found->second;
    look(entry, now_());
    if (entry.pace.seen() && entry.pace.last().clientLeft) {
        const auto address = entry.address;
        letGo(found);
        if (left_)
            left_(address);
        return false;
    }
    enter(key, entry, Phase::handling, std::nullopt);
    return true;
}

void HeldConnections::replying(const void* key, Clock::time_point replyDue) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return;
    auto& entry = found->second;
    enter(key, entry, Phase::reply, replyDue);
    // What its client has taken before the reply's first byte goes, and whether it still had bytes to take.
    look(entry, entry.phaseAt);
    entry.pace.replyBegins(entry.phaseAt);
    entry.replyAlone = entry.pace.seen() && !entry.pace.last().waiting;
    entry.takenBefore = entry.pace.seen() ? entry.pace.last().taken : 0;
}

void HeldConnections::awaitHead(const void* key, Clock::time_point keptUntil, Clock::time_point headDue,
                                std::optional<std::uint64_t> requestBytes) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return;
    auto& entry = found->second;
    enter(key, entry, Phase::kept, keptUntil);
    entry.headDue = headDue;
    if (entry.requestsRead && requestBytes)
        *entry.requestsRead += *requestBytes;
    else
        entry.requestsRead.reset();
    // What its client had sent by the end of its reply: bytes after that are its next request's.
    begun(entry);
    entry.pace.beginsSending();
}

void HeldConnections::closed(const void* key) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found != held_.end())
        forget(found);
}

void HeldConnections::expire(Entries::iterator found, Clock::time_point now) {
    const auto key = found->first;
    auto& entry = found->second;
    if (entry.phase == Phase::kept) {
        // Its next request's bytes came, before the event loop read them: it is a head on its way, as if the
        // event loop had begun it.
        look(entry, now);
        if (nextRequestCame(entry)) {
            enter(key, entry, Phase::head, entry.headDue);
            entry.receivedBefore = entry.pace.last().received;
            return;
        }
    }
    letGo(found);
}

void HeldConnections::letGo(Entries::iterator found) {
    // Shut down, not closed: the socket stays the connection's until the event loop has closed it.
    ::shutdown(found->second.socket, SHUT_RDWR);
    forget(found);
}

void HeldConnections::forget(Entries::iterator found) {
    leave(found->first, found->second);
    if (!isOwn(found->second.address)) {
        const auto ofAddress = perAddress_.find(found->second.address);
        if (--ofAddress->second == 0)
            perAddress_.erase(ofAddress);
        --strangers_;
    }
    held_.erase(found);
}

std::size_t HeldConnections::held() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

std::size_t HeldConnections::strangers() const {
    std::lock_guard lock(mutex_);
    return strangers_;
}

std::size_t HeldConnections::stalled() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [key, entry] : held_)
        count += entry.phase == Phase::reply && entry.pace.stalled() ? 1 : 0;
    return count;
}

void HeldConnections::ending() {
    std::lock_guard lock(mutex_);
    ending_ = true;
}

void HeldConnections::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    held_.clear();
    perAddress_.clear();
    strangers_ = 0;
    opened_.clear();
    kept_.clear();
    moving_.clear();
    dues_.clear();
    ending_ = false;
    stopping_ = false;
}

void HeldConnections::run() {
    // A thread takes its name from the thread that starts it (here the event loop's).
    pthread_setname_np(pthread_self(), "vomo-deadlines");
    std::unique_lock lock(mutex_);
    auto nextLook = Clock::now() + kLookEvery;
    while (!stopping_) {
        const auto now = Clock::now();
        if (now >= nextLook) {
            lock.unlock();
            lookAtPaces();
            makeRoom();
            lock.lock();
            nextLook = now + kLookEvery;
            continue;
        }
        // Paces are looked at while there are any; newcomers may wait while every place is taken.
        auto wake = moving_.empty() && held_.size() < limits_.total ? Clock::time_point::max() : nextLook;
        if (!dues_.empty() && dues_.begin()->first <= now) {
            const auto found = held_.find(dues_.begin()->second);
            if (found != held_.end())
                expire(found, now_());
            else
                dues_.erase(dues_.begin());
            continue;
        }
        if (!dues_.empty())
            wake = std::min(wake, dues_.begin()->first);
        if (wake == Clock::time_point::max())
            changed_.wait(lock);
        else
            changed_.wait_until(lock, wake);
        // What came while it waited for nothing is looked at from now on.
        if (wake == Clock::time_point::max())
            nextLook = Clock::now() + kLookEvery;
    }
}

}  // namespace vomo::tools
