#include "tests/tools/backend/PacedUpload.h"

#include <chrono>

#include "tests/tools/backend/RawConnection.h"

namespace vomo::test {

using namespace std::chrono_literals;

PacedUpload::PacedUpload(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond)
    : thread_([this, port, from, bytes, bytesPerSecond] { run(port, from, bytes, bytesPerSecond); }) {}

PacedUpload::~PacedUpload() {
    if (thread_.joinable())
        thread_.join();
}

int PacedUpload::status() {
    if (thread_.joinable())
        thread_.join();
    return status_;
}

void PacedUpload::run(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond) {
    RawConnection connection(port, from);
    const std::string body = "userId=&padding=" + std::string(bytes - 16, 'a');
    bool sent = connection.connected() && connection.send(
                                              "POST /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                              "application/x-www-form-urlencoded\r\nContent-Length: " +
                                              std::to_string(body.size()) + "\r\n\r\n");
    const auto part = bytesPerSecond / 10;
    auto next = std::chrono::steady_clock::now();
    for (std::size_t at = 0; sent && at < body.size(); at += part) {
        sent = connection.send(body.substr(at, part));
        begun_ = true;
        // The pace of the client's network.
        next += 100ms;
        std::this_thread::sleep_until(next);
    }
    status_ = sent ? statusOf(connection.reply(10s)) : 0;
    done_ = true;
}

}  // namespace vomo::test
