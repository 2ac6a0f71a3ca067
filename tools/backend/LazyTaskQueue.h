#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>

namespace vomo::tools {

/// The server's task queue, made by `make` when the first connection comes rather than when the server
/// starts: a back end in the app's own process (the driver) then costs its launch no pool of threads.
class LazyTaskQueue final : public httplib::TaskQueue {
  public:
    explicit LazyTaskQueue(std::function<httplib::TaskQueue*()> make);

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;
    void on_idle() override;

  private:
    std::function<httplib::TaskQueue*()> make_;
    std::mutex mutex_;
    std::unique_ptr<httplib::TaskQueue> queue_;
};

}  // namespace vomo::tools
