/*
 * Finds one TCP connection over IPv4 loopback by reading the kernel's /proc/net/tcp table row by
 * row. The first row whose local and remote addresses match both ports and which is not in
 * TIME_WAIT gives its state and whether an inode is attached. If the file cannot be read, or no
 * row matches, the result is none.
 */
#include "tests/tools/backend/TcpTable.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vomo::test {

namespace {

constexpr int kTimeWait = 6;
/// 127.0.0.1 as the table writes it: the address's bytes as one number of the machine's order, in hex.
constexpr const char* kLoopback = "0100007F";

// Matches only when the text before the colon equals the loopback string in full and the hex
// number after it equals `port`; for example, port 8080 appears as "1F90".
bool isLoopbackPort(const std::string& address, int port) {
    const auto colon = address.find(':');
    return colon != std::string::npos && address.compare(0, colon, kLoopback) == 0 &&
           std::stoi(address.substr(colon + 1), nullptr, 16) == port;
}

}  // namespace

std::optional<TcpTable::Socket> TcpTable::find(int localPort, int remotePort) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // Drops the header row.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // Rows that do not yield all ten fields are skipped rather than failing the lookup.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode))
            continue;
        if (!isLoopbackPort(local, localPort) || !isLoopbackPort(remote, remotePort))
            continue;
        const int value = std::stoi(state, nullptr, 16);
        // A row lingering in TIME_WAIT is skipped, so the search goes on to any later row with the
        // same ports.
        if (value == kTimeWait)
            continue;
        // An inode field of "0" is taken to mean that no program holds the socket.
        return Socket{value, inode != "0"};
    }
    return std::nullopt;
}

}  // namespace vomo::test
