/*
 * Keeps HTTP replies in two tiers, a map in memory keyed by URL and one JSON file per URL in a
 * disk folder, both guarded by one mutex. storeCachedResponse checks the reply's status and
 * freshnessLifetime, puts the reply in memory when it fits and writes it to disk.
 * cachedResponseForUrl tries memory first, then disk, dropping stale copies on the way.
 * trimMemory, trimDisk and readFromDisk take no lock and are only called with mutex_ already held.
 * A reply read back from disk is returned but not put back into memory.
 */
#include "platform/net/UrlCache.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/SteadyClock.h"
#include "platform/foundation/Text.h"
#include "platform/net/CacheFileName.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;

constexpr int kEntryVersion = 1;

// The byte cost charged against the memory capacity. E.g. a 1000-byte body at a 30-character URL
// with one "Content-Type: text/html" header costs 1000 + 30 + 12 + 9 = 1051.
std::size_t sizeOf(const HttpResponse& response) {
    std::size_t size = response.body.size() + response.url.size();
    for (const auto& [name, value] : response.headers) {
        size += name.size() + value.size();
    }
    return size;
}

struct DiskFile {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type written;
};

// A missing or unlistable folder gives an empty list. Entries that are not regular files, or whose
// size or write time cannot be read, are left out.
std::vector<DiskFile> filesIn(const fs::path& folder) {
    std::vector<DiskFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) {
            continue;
        }
        std::uintmax_t size = it->file_size(fileError);
        fs::file_time_type written = it->last_write_time(fileError);
        if (!fileError) {
            files.push_back({it->path(), size, written});
        }
    }
    return files;
}

}  // namespace

UrlCache& UrlCache::shared() {
    static UrlCache cache;
    return cache;
}

UrlCache::UrlCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::filesystem::path folder)
    : folder_(std::move(folder)), memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity) {}

// Resolved on every call, not once at construction, so a cache without its own folder follows
// whatever caches directory the container gives at the time.
fs::path UrlCache::diskPath() const {
    return folder_.empty() ? foundation::Container::cachesDirectory() / "URLCache" : folder_;
}

void UrlCache::setMemoryCapacity(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    memoryCapacity_ = bytes;
    trimMemory();
}

void UrlCache::setDiskCapacity(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    diskCapacity_ = bytes;
    trimDisk();
}

std::size_t UrlCache::memoryCapacity() const {
    std::lock_guard lock(mutex_);
    return memoryCapacity_;
}

std::size_t UrlCache::diskCapacity() const {
    std::lock_guard lock(mutex_);
    return diskCapacity_;
}

std::size_t UrlCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return memoryUsage_;
}

std::size_t UrlCache::currentDiskUsage() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const DiskFile& file : filesIn(diskPath())) {
        total += file.size;
    }
    return total;
}

// Evicts by store order, not by use: order is stamped when a reply is stored and reads never
// change it. Each eviction scans the whole map for the smallest order, until usage fits or the map
// is empty.
void UrlCache::trimMemory() {
    while (memoryUsage_ > memoryCapacity_ && !memory_.empty()) {
        auto oldest = std::min_element(memory_.begin(), memory_.end(), [](const auto& a, const auto& b) {
            return a.second.order < b.second.order;
        });
        memoryUsage_ -= oldest->second.size;
        memory_.erase(oldest);
    }
}

// Removes files oldest write time first until the listed total fits. E.g. capacity 10 MB and files
// of 6, 3 and 4 MB from oldest to newest: the total 13 falls to 7 after one removal and the loop
// stops.
void UrlCache::trimDisk() {
    std::vector<DiskFile> files = filesIn(diskPath());
    std::uintmax_t total = 0;
    for (const DiskFile& file : files) {
        total += file.size;
    }
    std::sort(files.begin(), files.end(),
              [](const DiskFile& a, const DiskFile& b) { return a.written < b.written; });
    for (const DiskFile& file : files) {
        if (total <= diskCapacity_) {
            break;
        }
        std::error_code ec;
        fs::remove(file.path, ec);
        total -= file.size;
    }
}

// The URL stored inside must match the requested one exactly, so a file under this name that holds
// another address is rejected. Any missing or mistyped field, or a header that is not a pair of
// strings, makes the whole file unreadable and it is deleted.
std::optional<UrlCache::Entry> UrlCache::readFromDisk(const std::string& url) {
    fs::path file = diskPath() / CacheFileName::forKey(url);
    std::optional<std::string> bytes = foundation::Files::read(file);
    if (!bytes) {
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    auto textOf = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    bool readable = !doc.is_discarded() && doc.is_object() && doc.value("version", 0) == kEntryVersion &&
                    textOf("url") == url && doc.contains("status") && doc["status"].is_number_integer() &&
                    doc.contains("expires") && doc["expires"].is_number() && doc.contains("headers") &&
                    doc["headers"].is_array();
    Entry entry;
    if (readable) {
        entry.response.url = url;
        entry.response.statusCode = doc["status"].get<long>();
        entry.response.body = foundation::Base64::decode(textOf("body"));
        entry.response.text = std::nullopt;
        for (const auto& header : doc["headers"]) {
            if (!header.is_array() || header.size() != 2 || !header[0].is_string() ||
                !header[1].is_string()) {
                readable = false;
                break;
            }
            entry.response.headers.emplace_back(header[0].get<std::string>(), header[1].get<std::string>());
        }
        entry.expires = doc["expires"].get<double>();
    }
    if (!readable) {
        std::error_code ec;
        fs::remove(file, ec);  // unreadable: forget it rather than fail on it every time
        return std::nullopt;
    }
    return entry;
}

// Expiry is strict: an entry whose expires equals now is already stale. A stale memory copy is
// dropped and the disk is still consulted.
std::optional<HttpResponse> UrlCache::cachedResponseForUrl(const std::string& url) {
    std::lock_guard lock(mutex_);
    double now = foundation::SteadyClock().secondsSince1970();
    auto it = memory_.find(url);
    if (it != memory_.end()) {
        if (it->second.expires > now) {
            return it->second.response;
        }
        memoryUsage_ -= it->second.size;
        memory_.erase(it);
    }
    // Back-end replies are never kept, so the folder is mostly empty: known so, a look-up there costs no
    // digest and no file. The folder is listed once (again when the app's container changes).
    const fs::path folder = diskPath();
    // listedEmpty_ is only set true here. A store sets it false and removals never set it back, so
    // once anything was stored every look-up reads the disk.
    if (folder.native() != listedFolder_.native()) {
        listedFolder_ = folder;
        listedEmpty_ = filesIn(folder).empty();
    }
    if (listedEmpty_) {
        return std::nullopt;
    }
    std::optional<Entry> entry = readFromDisk(url);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->expires <= now) {
        std::error_code ec;
        fs::remove(diskPath() / CacheFileName::forKey(url), ec);
        return std::nullopt;
    }
    return entry->response;
}

void UrlCache::storeCachedResponse(const std::string& url, const HttpResponse& response) {
    double now = foundation::SteadyClock().secondsSince1970();
    if (response.statusCode != 200) {
        return;
    }
    double lifetime = freshnessLifetime(response, now);
    if (lifetime <= 0) {
        return;
    }
    Entry entry;
    entry.response = response;
    entry.expires = now + lifetime;
    entry.size = sizeOf(response);

    std::lock_guard lock(mutex_);
    // The old memory copy is dropped even when the new one will not fit in memory, so a replaced
    // reply is never served from memory afterwards.
    auto existing = memory_.find(url);
    if (existing != memory_.end()) {
        memoryUsage_ -= existing->second.size;
        memory_.erase(existing);
    }
    if (entry.size <= memoryCapacity_) {
        entry.order = nextOrder_++;
        memoryUsage_ += entry.size;
        memory_[url] = entry;
        trimMemory();
    }
    fs::path file = diskPath() / CacheFileName::forKey(url);
    if (diskCapacity_ == 0) {
        return;
    }
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : response.headers) {
        headers.push_back({name, value});
    }
    nlohmann::json doc = {{"version", kEntryVersion},
                          {"url", url},
                          {"status", response.statusCode},
                          {"headers", headers},
                          {"body", foundation::Base64::encode(response.body)},
                          {"expires", entry.expires}};
    // The replace handler turns bytes that are not valid UTF-8 in the URL or header strings into
    // U+FFFD instead of throwing; the Base64 body is unaffected.
    std::string bytes = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A file larger than the whole disk capacity is not written, and any older file for this URL
    // is removed so it cannot be served in its place.
    if (bytes.size() > diskCapacity_) {
        std::error_code ec;
        fs::remove(file, ec);
        return;
    }
    foundation::Files::writeAtomically(file, bytes);
    if (diskPath() == listedFolder_) {
        listedEmpty_ = false;
    }
    trimDisk();
}

void UrlCache::removeCachedResponseForUrl(const std::string& url) {
    std::lock_guard lock(mutex_);
    auto it = memory_.find(url);
    if (it != memory_.end()) {
        memoryUsage_ -= it->second.size;
        memory_.erase(it);
    }
    std::error_code ec;
    fs::remove(diskPath() / CacheFileName::forKey(url), ec);
}

void UrlCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    memoryUsage_ = 0;
    for (const DiskFile& file : filesIn(diskPath())) {
        std::error_code ec;
        fs::remove(file.path, ec);
    }
}

// A valid max-age wins over Expires; "no-store" or "no-cache" anywhere returns 0 at once, even
// after a max-age. E.g. "Public, Max-Age=300" is lowered, split at commas into "public" and
// "max-age=300", and gives 300.
double UrlCache::freshnessLifetime(const HttpResponse& response, double now) {
    std::string control = foundation::asciiLowercase(response.header("Cache-Control"));
    std::optional<double> maxAge;
    std::size_t start = 0;
    while (start < control.size()) {
        std::size_t comma = control.find(',', start);
        std::string directive =
            control.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? control.size() : comma + 1;
        directive.erase(0, directive.find_first_not_of(" \t"));
        directive.erase(directive.find_last_not_of(" \t") + 1);
        if (directive == "no-store" || directive == "no-cache") {
            return 0;
        }
        // Only "max-age=" with no blanks around '=' counts, and strtoll must read the value to its
        // end, so "max-age=abc" and "max-age=" are ignored. A later valid max-age replaces an
        // earlier one; a negative one ends as 0.
        if (directive.rfind("max-age=", 0) == 0) {
            std::string digits = directive.substr(8);
            char* end = nullptr;
            long long seconds = std::strtoll(digits.c_str(), &end, 10);
            if (!digits.empty() && *end == '\0') {
                maxAge = static_cast<double>(seconds);
            }
        }
    }
    if (maxAge) {
        return std::max(0.0, *maxAge);
    }
    std::string expires = response.header("Expires");
    if (!expires.empty()) {
        // curl_getdate returns -1 for a date it cannot parse. E.g. an Expires 120 seconds after
        // now gives 120; one in the past gives 0.
        time_t when = curl_getdate(expires.c_str(), nullptr);
        if (when != -1) {
            return std::max(0.0, static_cast<double>(when) - now);
        }
    }
    return 0;
}

}  // namespace platform::net
