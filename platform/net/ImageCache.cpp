/*
 * Caches downloaded pictures by address at three levels: a memory map with a least-recently-used
 * byte budget, a flat folder of files named from the address, and HTTP downloads shared by every
 * load of the same address. `load` tries memory, then disk, then joins or starts a download. Each
 * load gets an id in `live`, and `finish` takes the id out before calling its completion, so an id
 * that was cancelled or already finished is ignored. Posted tasks and client callbacks hold only a
 * weak reference to `Impl`, so nothing they carry runs once the cache is gone. All state lives in
 * `Impl` and is touched from the main loop's thread.
 */
#include "platform/net/ImageCache.h"

#include <chrono>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainLoop.h"
#include "platform/net/CacheFileName.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"
#include "platform/net/UrlSyntax.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;
using foundation::Error;

// Seven days in seconds (7 × 24 × 3600 = 604800): the age past which `cleanDisk` removes a file.
constexpr double kDefaultMaxCacheAge = 7 * 24 * 3600;
// Seconds passed to the client's `setTimeout` before each download is sent.
constexpr double kDefaultDownloadTimeout = 15;
/// The largest picture downloaded: 16 MiB. The CDN's goods and banner pictures are tens to hundreds of
/// kilobytes, and even a full-size 12-megapixel photo is under 10 MB as a JPEG.
constexpr std::size_t kMaxImageBytes = std::size_t{16} << 20;

/// The entries directly in `folder`; empty when it is missing. Never throws.
std::vector<fs::directory_entry> entriesOf(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // An error opening or stepping the folder sets `ec`, which ends the loop. The entries gathered
    // so far are returned instead of an exception.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        entries.push_back(*it);
    }
    return entries;
}

// Every load waiting on a download gets this error when the reply's body does not decode as a
// picture. It uses the URL error domain, so callers can handle it like other load failures.
Error notAnImageError() {
    return Error{kUrlErrorDomain, kUrlErrorCannotDecodeContentData, "图片数据无效"};
}

}  // namespace

// Derives from `enable_shared_from_this` so that posted tasks and client callbacks can hold weak
// references and do nothing once the cache has dropped its `Impl`.
struct ImageCache::Impl : std::enable_shared_from_this<ImageCache::Impl> {
    // A pending load's address and completion, held in `live` until the load is finished or
    // cancelled.
    struct Waiting {
        std::string url;
        ImageCompletion completion;
    };

    fs::path folder;
    double maxAge = kDefaultMaxCacheAge;
    /// An address's picture in memory: kept (within the budget), or only found while something else
    /// (an image view) still holds it, so that an address has one picture while it lives.
    struct InMemory {
        std::shared_ptr<const WebImage> kept;
        std::weak_ptr<const WebImage> alive;
        // Points at this address's node in `recent`. It is only meaningful while `kept` is set,
        // because `letGo` erases the node.
        std::list<std::string>::iterator recent;
    };
    std::unordered_map<std::string, InMemory> memory;
    /// The addresses whose pictures are kept, from the most recently used to the least.
    std::list<std::string> recent;
    // The sum of `data.size()` over kept pictures only; a picture that is merely alive elsewhere
    // is not counted.
    std::size_t memoryBytes = 0;
    std::size_t memoryBudget = ImageCache::kDefaultMaxMemoryBytes;

    // Drops the cache's own reference and its list node but leaves `alive`, so a picture a view
    // still holds is found again by `fromMemory`. On an entry already let go it does nothing.
    void letGo(InMemory& entry) {
        if (!entry.kept)
            return;
        memoryBytes -= entry.kept->data.size();
        entry.kept.reset();
        recent.erase(entry.recent);
    }

    // Evicts from the back of `recent`, the least recently used. Example: with a budget of 8 MiB,
    // an older 5 MiB picture and a newer 4 MiB one total 9 MiB, so the 5 MiB picture is let go and
    // 4 MiB remain.
    void keepWithinBudget() {
        // The picture used last stays, whatever its size.
        while (memoryBytes > memoryBudget && recent.size() > 1)
            letGo(memory.at(recent.back()));
        // Addresses whose pictures are neither kept nor held leave before they outnumber the kept ones.
        if (memory.size() > 2 * recent.size() + 64)
            std::erase_if(
                memory, [](const auto& entry) { return !entry.second.kept && entry.second.alive.expired(); });
    }

    // Any earlier kept picture of the address is let go first, so its bytes are not counted twice
    // and its old node leaves the list. The new picture goes to the front, so the budget loop,
    // which stops at one node, never evicts it.
    void remember(const std::string& url, std::shared_ptr<const WebImage> image) {
        // `operator[]` makes an empty entry for a new address, and `letGo` then does nothing on
        // it.
        auto& entry = memory[url];
        letGo(entry);
        memoryBytes += image->data.size();
        entry.alive = image;
        entry.kept = std::move(image);
        recent.push_front(url);
        entry.recent = recent.begin();
        keepWithinBudget();
    }

    // An entry whose picture has expired is erased as soon as it is seen. A kept picture moves to
    // the front of `recent`. A picture found only through `alive` is kept again through
    // `remember`, which adds its bytes back and may let others go.
    std::shared_ptr<const WebImage> fromMemory(const std::string& url) {
        auto found = memory.find(url);
        if (found == memory.end())
            return nullptr;
        auto image = found->second.alive.lock();
        if (!image) {
            memory.erase(found);
            return nullptr;
        }
        if (found->second.kept)
            recent.splice(recent.begin(), recent, found->second.recent);
        else
            remember(url, image);
        return image;
    }

    // Affects memory only; `removeImage` also deletes the file.
    void forget(const std::string& url) {
        auto found = memory.find(url);
        if (found == memory.end())
            return;
        letGo(found->second);
        memory.erase(found);
    }
    LoadId nextId = 1;
    // Loads not yet finished or cancelled. Both `finish` and `cancelLoad` erase from it, which is
    // how a completion runs at most once.
    std::map<LoadId, Waiting> live;
    /// The downloads under way by address: the client's request and the loads waiting for it.
    struct Download {
        std::uint64_t request = 0;
        std::vector<LoadId> loads;
    };
    // One request per address, however many loads wait on it.
    std::map<std::string, Download> downloads;
    std::unique_ptr<HttpClient> client;
    double downloadTimeout = kDefaultDownloadTimeout;

    fs::path diskPath() const {
        return folder.empty() ? foundation::Container::cachesDirectory() / "WebImageCache" : folder;
    }

    // A missing id means the load was cancelled, already finished, or cleared by the destructor,
    // and nothing is called. The entry is moved out and erased before the completion runs, so a
    // completion that calls `load` or `cancelLoad` sees a consistent `live` and cannot finish the
    // same id twice.
    void finish(LoadId id, std::shared_ptr<const WebImage> image, const std::optional<Error>& error,
                ImageCacheType type) {
        auto it = live.find(id);
        if (it == live.end()) {
            return;
        }
        Waiting waiting = std::move(it->second);
        live.erase(it);
        if (waiting.completion) {
            waiting.completion(std::move(image), error, type, waiting.url);
        }
    }

    // If the cache is gone when the posted task runs, the weak reference fails and the completion
    // is skipped. The captured image stays alive until then.
    void finishLater(LoadId id, std::shared_ptr<const WebImage> image, std::optional<Error> error,
                     ImageCacheType type) {
        std::weak_ptr<Impl> weak = weak_from_this();
        foundation::MainLoop::main().post(
            [weak, id, image = std::move(image), error = std::move(error), type] {
                if (auto self = weak.lock()) {
                    self->finish(id, image, error, type);
                }
            });
    }

    // A missing or unreadable file gives nullptr. A picture that decodes is also put in memory.
    std::shared_ptr<const WebImage> fromDisk(const std::string& url) {
        fs::path file = diskPath() / CacheFileName::forKey(url);
        std::optional<std::string> bytes = foundation::Files::read(file);
        if (!bytes) {
            return nullptr;
        }
        std::optional<WebImage> image = WebImage::decode(std::move(*bytes));
        if (!image) {
            std::error_code ec;
            fs::remove(file, ec);  // a damaged file would fail every later load too
            return nullptr;
        }
        auto shared = std::make_shared<const WebImage>(std::move(*image));
        remember(url, shared);
        return shared;
    }

    // A null image is ignored. The file holds the encoded bytes, written atomically so that a
    // reader never sees half of it.
    void store(std::shared_ptr<const WebImage> image, const std::string& url, bool toDisk) {
        if (!image) {
            return;
        }
        remember(url, image);
        if (toDisk) {
            foundation::Files::writeAtomically(diskPath() / CacheFileName::forKey(url), image->data);
        }
    }

    /// Starts the download of `url`; returns its request.
    std::uint64_t download(const std::string& url) {
        // The client is made on first use. The timeout and size limit are set before every send,
        // so a new `setDownloadTimeout` applies to the next download.
        if (!client) {
            client = std::make_unique<HttpClient>();
        }
        client->setTimeout(downloadTimeout);
        client->setMaxBodyBytes(kMaxImageBytes);
        HttpRequest request;
        request.url = url;
        std::weak_ptr<Impl> weak = weak_from_this();
        // The request's id is known only once `send` returns; a completion never runs inside it.
        auto id = std::make_shared<std::uint64_t>(0);
        *id = client->send(std::move(request),
                           [weak, url, id](const HttpResponse& response, const std::optional<Error>& error) {
                               if (auto self = weak.lock()) {
                                   self->downloaded(url, *id, response, error);
                               }
                           });
        // `load` stores this id in `downloads[url].request`. The callback reads it through the
        // shared pointer, which by then has been assigned.
        return *id;
    }

    // A request id that does not match drops the reply of a cancelled download, even when a newer
    // download of the same address has taken its place. The waiting ids and the entry are taken
    // out before any completion runs, so a completion that loads the address again starts a fresh
    // download. Every waiter gets the same picture or the same error, with type None.
    void downloaded(const std::string& url, std::uint64_t request, const HttpResponse& response,
                    const std::optional<Error>& error) {
        auto it = downloads.find(url);
        if (it == downloads.end() || it->second.request != request) {
            return;  // cancelled: a later download of the address may be under way
        }
        std::vector<LoadId> ids = std::move(it->second.loads);
        downloads.erase(it);
        std::shared_ptr<const WebImage> image;
        std::optional<Error> failure = error;
        if (!failure) {
            std::optional<WebImage> decoded = WebImage::decode(response.body);
            if (decoded) {
                image = std::make_shared<const WebImage>(std::move(*decoded));
                store(image, url, true);
            } else {
                failure = notAnImageError();
            }
        }
        for (LoadId id : ids) {
            finish(id, image, failure, ImageCacheType::None);
        }
    }
};

namespace {
/// Whether the process's cache has been made and not yet destroyed.
bool gSharedAlive = false;
}  // namespace

ImageCache& ImageCache::shared() {
    struct Holder {
        ImageCache cache;
        Holder() {
            // Cancelling a load posts to the main loop: made first, the loop outlives this cache at exit.
            foundation::MainLoop::main();
            gSharedAlive = true;
        }
        // Cleared during static teardown, so a later `cancelSharedLoad` does nothing instead of
        // reaching a destroyed cache.
        ~Holder() { gSharedAlive = false; }
    };
    static Holder holder;
    return holder.cache;
}

void ImageCache::cancelSharedLoad(LoadId id) {
    if (gSharedAlive) {
        shared().cancelLoad(id);
    }
}

ImageCache::ImageCache(std::filesystem::path folder) : impl_(std::make_shared<Impl>()) {
    impl_->folder = std::move(folder);
}

// Emptying `live` first means that any `finish` still reaching this `Impl` finds no id and calls
// no completion.
ImageCache::~ImageCache() {
    impl_->live.clear();
    impl_->client.reset();
}

// The id is registered before any path is tried, so every outcome goes through `finish`. A memory
// hit calls the completion before `load` returns. A bad address and a disk hit, although both are
// known at once, are posted to the main loop.
ImageCache::LoadId ImageCache::load(const std::string& url, ImageCompletion completion) {
    LoadId id = impl_->nextId++;
    impl_->live.emplace(id, Impl::Waiting{url, std::move(completion)});
    if (auto invalid = UrlSyntax::checkForSending(url)) {
        impl_->finishLater(id, nullptr, *invalid, ImageCacheType::None);
        return id;
    }
    if (auto inMemory = imageFromMemoryCache(url)) {
        impl_->finish(id, inMemory, std::nullopt, ImageCacheType::Memory);
        return id;
    }
    if (auto onDisk = impl_->fromDisk(url)) {
        impl_->finishLater(id, onDisk, std::nullopt, ImageCacheType::Disk);
        return id;
    }
    // Joins a download already under way; only the first waiting load starts a request. Example:
    // three views loading one address give `loads` = {1, 2, 3} and one request.
    auto& download = impl_->downloads[url];
    download.loads.push_back(id);
    if (download.loads.size() == 1) {
        download.request = impl_->download(url);
    }
    return id;
}

// An unknown or finished id is ignored. When the last waiting load is cancelled, the request is
// cancelled and the entry is erased, so a late reply fails the request check in `downloaded`.
void ImageCache::cancelLoad(LoadId id) {
    auto it = impl_->live.find(id);
    if (it == impl_->live.end()) {
        return;
    }
    // The address is moved out because its entry is erased on the next line.
    const std::string url = std::move(it->second.url);
    impl_->live.erase(it);
    auto download = impl_->downloads.find(url);
    if (download == impl_->downloads.end()) {
        return;
    }
    std::erase(download->second.loads, id);
    if (download->second.loads.empty()) {
        // Nobody waits for the picture any more: its download ends rather than outlive every view that
        // asked for it.
        impl_->client->cancel(download->second.request);
        impl_->downloads.erase(download);
    }
}

// Although `const`, this reorders `recent` or keeps a picture again, since `fromMemory` changes
// `Impl`.
std::shared_ptr<const WebImage> ImageCache::imageFromMemoryCache(const std::string& url) const {
    return impl_->fromMemory(url);
}

std::shared_ptr<const WebImage> ImageCache::imageFromDiskCache(const std::string& url) {
    return impl_->fromDisk(url);
}

void ImageCache::storeImage(std::shared_ptr<const WebImage> image, const std::string& url, bool toDisk) {
    impl_->store(std::move(image), url, toDisk);
}

void ImageCache::removeImage(const std::string& url) {
    impl_->forget(url);
    std::error_code ec;
    // A missing file or a failed removal is ignored through `ec`.
    fs::remove(cachePathForKey(url), ec);
}

// Lowering the budget lets pictures go at once rather than on the next store.
void ImageCache::setMaxMemoryBytes(std::size_t bytes) {
    impl_->memoryBudget = bytes;
    impl_->keepWithinBudget();
}

std::size_t ImageCache::memoryBytes() const {
    return impl_->memoryBytes;
}

// Drops alive-only entries too, so a picture a view still holds is no longer found in memory.
void ImageCache::clearMemory() {
    impl_->memory.clear();
    impl_->recent.clear();
    impl_->memoryBytes = 0;
}

// Removes every entry of the folder, subfolders included, and ignores errors; the folder itself
// stays. The work is done before returning, and only the completion is posted.
void ImageCache::clearDisk(std::function<void()> completion) {
    for (const auto& entry : entriesOf(diskCachePath())) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
    if (completion) {
        foundation::MainLoop::main().post(std::move(completion));
    }
}

void ImageCache::cleanDisk(std::function<void()> completion) {
    // The cutoff is now minus `maxAge`, converted to the file clock's duration. With 604800
    // seconds, a file last written more than seven days ago is expired.
    auto oldest = fs::file_time_type::clock::now() - std::chrono::duration_cast<fs::file_time_type::duration>(
                                                         std::chrono::duration<double>(impl_->maxAge));
    std::vector<fs::path> expired;
    for (const auto& entry : entriesOf(diskCachePath())) {
        std::error_code fileError;
        // On error `last_write_time` returns the minimum time, which is older than any cutoff. The
        // final `!fileError` check keeps such a file instead of removing it.
        if (entry.is_regular_file(fileError) && entry.last_write_time(fileError) < oldest && !fileError) {
            expired.push_back(entry.path());
        }
    }
    // Paths are collected first and removed afterwards, so the folder is not changed while it is
    // being iterated.
    for (const auto& path : expired) {
        std::error_code removeError;
        fs::remove(path, removeError);
    }
    if (completion) {
        foundation::MainLoop::main().post(std::move(completion));
    }
}

std::filesystem::path ImageCache::diskCachePath() const {
    return impl_->diskPath();
}

std::filesystem::path ImageCache::cachePathForKey(const std::string& url) const {
    return impl_->diskPath() / CacheFileName::forKey(url);
}

// Walks subfolders too. A file whose size cannot be read is skipped, and an iteration error ends
// the walk with the partial total.
std::uintmax_t ImageCache::getSize() const {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(diskCachePath(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError)) {
            std::uintmax_t size = it->file_size(fileError);
            if (!fileError) {
                total += size;
            }
        }
    }
    return total;
}

// Counts regular files directly in the folder only, unlike the recursive walk in `getSize`.
std::size_t ImageCache::getDiskCount() const {
    std::size_t count = 0;
    for (const auto& entry : entriesOf(diskCachePath())) {
        std::error_code fileError;
        if (entry.is_regular_file(fileError)) {
            ++count;
        }
    }
    return count;
}

// Takes effect on the next `cleanDisk`; nothing is removed here.
void ImageCache::setMaxCacheAge(double seconds) {
    impl_->maxAge = seconds;
}

double ImageCache::maxCacheAge() const {
    return impl_->maxAge;
}

void ImageCache::setDownloadTimeout(double seconds) {
    impl_->downloadTimeout = seconds;
}

}  // namespace platform::net
