/*
 * Reads a descriptor one byte at a time to hand out lines, and waits on it with poll.
 */
#include "tools/vomo/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vomo::tools {

std::optional<std::string> LineReader::next() {
    std::string line;
    bool any = false;
    while (true) {
        char c = 0;
        const ssize_t n = ::read(fd_, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // At end of input or on an error, a partial line is still returned; only a read that got
        // no bytes at all gives nullopt, so a lone "\n" yields an empty line.
        if (n <= 0)
            return any ? std::optional<std::string>(line) : std::nullopt;
        any = true;
        if (c == '\n')
            return line;
        line += c;
    }
}

bool LineReader::waitReadable(double seconds) const {
    pollfd watched{fd_, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(seconds * 1000));
    return ready > 0;
}

}  // namespace vomo::tools
