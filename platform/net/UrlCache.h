#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace platform::net {

/// The process's cache of HTTP replies, in memory and in a flat folder (Library/Caches/URLCache of the
/// app's container). The HTTP client stores a GET reply (status 200) that the server allows to keep
/// (Cache-Control "max-age" above 0 or an Expires date ahead, and neither "no-store" nor "no-cache") and
/// answers a later GET of that address from it while it is fresh, unless the request ignores the local
/// cache. Each store keeps at most its capacity, dropping the oldest replies first; capacity 0 keeps
/// nothing. Thread-safe: HTTP workers store replies while the main loop reads and edits the cache.
class UrlCache {
  public:
    static constexpr std::size_t kDefaultMemoryCapacity = 512 * 1024;
    static constexpr std::size_t kDefaultDiskCapacity = 10 * 1024 * 1024;

    static UrlCache& shared();

    /// `folder` is the disk store; empty: Library/Caches/URLCache of the current container.
    explicit UrlCache(std::size_t memoryCapacity = kDefaultMemoryCapacity,
                      std::size_t diskCapacity = kDefaultDiskCapacity, std::filesystem::path folder = {});
    UrlCache(const UrlCache&) = delete;
    UrlCache& operator=(const UrlCache&) = delete;

    void setMemoryCapacity(std::size_t bytes);
    void setDiskCapacity(std::size_t bytes);
    std::size_t memoryCapacity() const;
    std::size_t diskCapacity() const;
    std::size_t currentMemoryUsage() const;
    std::size_t currentDiskUsage() const;

    /// The fresh reply stored for `url`; nothing when none is stored or it has gone stale.
    std::optional<HttpResponse> cachedResponseForUrl(const std::string& url);
    /// Stores `response` for `url` when its headers allow it (see the class comment).
    void storeCachedResponse(const std::string& url, const HttpResponse& response);
    void removeCachedResponseForUrl(const std::string& url);
    void removeAllCachedResponses();

    /// Seconds `response` may be kept according to its headers; 0 when it may not be kept.
    static double freshnessLifetime(const HttpResponse& response, double now);

  private:
    struct Entry {
        HttpResponse response;
        double expires = 0;
        std::size_t size = 0;
        std::uint64_t order = 0;
    };

    std::filesystem::path diskPath() const;
    void trimMemory();
    void trimDisk();
    std::optional<Entry> readFromDisk(const std::string& url);

    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::size_t memoryCapacity_;
    std::size_t diskCapacity_;
    std::size_t memoryUsage_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::map<std::string, Entry> memory_;
    /// The disk folder listed last, and whether it held no file then and nothing was stored there since.
    std::filesystem::path listedFolder_;
    bool listedEmpty_ = false;
};

}  // namespace platform::net
