/*
 * Starts Xvfb in a child process, reads the display number it picked over a pipe, and points
 * DISPLAY at it while the object lives. The destructor stops the child and restores the earlier
 * DISPLAY, or removes it. `findXvfb` backs both the constructor and `installed()`. On any failure
 * `error_` says why and `running()` stays false.
 */
#include "tests/tools/vomo/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vomo::test {

namespace {

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    // Without PATH, only these two folders are tried. With PATH "/opt/x:/usr/bin", /opt/x/Xvfb is
    // tried first, then /usr/bin/Xvfb.
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const auto candidate = std::filesystem::path(dir) / "Xvfb";
        // The first executable match wins; an empty string means none was found.
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

}  // namespace

bool XvfbDisplay::installed() {
    return !findXvfb().empty();
}

XvfbDisplay::XvfbDisplay() {
    const std::string xvfb = findXvfb();
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    pid_ = ::fork();
    // In the child, only the write end stays open for Xvfb; exit code 127 marks an exec that
    // failed.
    if (pid_ == 0) {
        ::close(fds[0]);
        // Xvfb writes the display number it took to the descriptor, so no number is guessed.
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24", "-nolisten",
                "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The fork failed, so there is no child; the write end was already closed above.
    if (pid_ < 0) {
        ::close(fds[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd watched{fds[0], POLLIN, 0};
    // Each wait allows up to 10 s for the next byte; a timeout, a poll error, end of file or a
    // newline ends the number. A reply of "1\n" gives ":1".
    while (::poll(&watched, 1, 10000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    // A child that started but wrote no number keeps `pid_` above 0, so the destructor still ends
    // it.
    if (number.empty()) {
        error_ = "Xvfb did not start";
        return;
    }
    display_ = ":" + number;
    // The earlier DISPLAY is kept only once a display runs, so the destructor can put it back.
    if (const char* old = std::getenv("DISPLAY")) {
        previous_ = old;
        hadPrevious_ = true;
    }
    ::setenv("DISPLAY", display_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    // SIGTERM, then waitpid, which blocks until the child has exited and been reaped.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // DISPLAY was changed only when a display number was obtained, so only then is it restored.
    if (!display_.empty()) {
        if (hadPrevious_)
            ::setenv("DISPLAY", previous_.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }
}

}  // namespace vomo::test
