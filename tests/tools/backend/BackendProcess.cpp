/*
 * Runs a back end in a forked child, which reports its port to the parent through a pipe and then
 * sleeps until it is killed. kill sends SIGKILL and reaps the child, so the server's own stop
 * never runs.
 */
#include "tests/tools/backend/BackendProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace vomo::test {

BackendProcess::BackendProcess(const tools::BackendServer::Options& options) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        tools::BackendServer server;
        if (server.start(options))
            _exit(2);
        const int port = server.port();
        if (write(pipeFds[1], &port, sizeof port) != sizeof port)
            _exit(3);
        for (;;)
            pause();
    }
    close(pipeFds[1]);
    // A failed fork, a failed start (the child exits) or a short write leaves port_ at 0.
    if (pid_ > 0 && read(pipeFds[0], &port_, sizeof port_) != static_cast<ssize_t>(sizeof port_))
        port_ = 0;
    close(pipeFds[0]);
}

void BackendProcess::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

}  // namespace vomo::test
