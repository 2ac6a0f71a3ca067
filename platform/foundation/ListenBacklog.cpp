/*
 * Scans the process's open descriptors under /proc/self/fd and, for each IPv4 socket that is
 * listening on the port, calls listen again with the new backlog. It returns true when at least
 * one such call succeeded.
 */
#include "platform/foundation/ListenBacklog.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

namespace platform::foundation {

namespace {

bool isListeningOn(int fd, int port) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // getsockname fails on descriptors that are not sockets, so those are skipped; the port is
    // compared in host byte order.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET || ntohs(address.sin_port) != port) {
        return false;
    }
    int listening = 0;
    socklen_t size = sizeof listening;
    return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening != 0;
}

}  // namespace

bool raiseListenBacklog(int port, int backlog) {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return false;
    }
    bool raised = false;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", and the descriptor opendir itself opened to read the folder.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder)) {
            continue;
        }
        if (isListeningOn(static_cast<int>(fd), port) && listen(static_cast<int>(fd), backlog) == 0) {
            raised = true;
        }
    }
    closedir(folder);
    return raised;
}

}  // namespace platform::foundation
