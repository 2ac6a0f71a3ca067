/*
 * Holds one process-wide random state behind a single mutex. `next` calls an installed source if
 * there is one, or else a Mersenne Twister seeded once from `random_device`, and `setSource` swaps
 * the source under the same lock.
 */
#include "platform/foundation/RandomSource.h"

#include <mutex>
#include <random>

namespace platform::foundation {
namespace {

struct State {
    std::mutex mutex;
    std::function<std::uint32_t()> source;
    std::random_device device;
    std::mt19937 engine{device()};
};

State& randomState() {
    static State s;
    return s;
}

}  // namespace

std::uint32_t RandomSource::next() {
    auto& s = randomState();
    std::lock_guard lock(s.mutex);
    if (s.source) {
        // The source runs while the mutex is held, so it must not call `next` or `setSource`
        // itself; the mutex is not recursive.
        return s.source();
    }
    return static_cast<std::uint32_t>(s.engine());
}

void RandomSource::setSource(std::function<std::uint32_t()> source) {
    auto& s = randomState();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

}  // namespace platform::foundation
