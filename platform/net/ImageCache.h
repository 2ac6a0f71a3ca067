#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/net/WebImage.h"

namespace platform::net {

/// Where a loaded image came from.
enum class ImageCacheType {
    None,  // downloaded just now
    Disk,
    Memory,
};

/// Called once, on the main loop, with the image or the error that kept it from loading.
using ImageCompletion =
    std::function<void(std::shared_ptr<const WebImage> image, const std::optional<foundation::Error>& error,
                       ImageCacheType cacheType, const std::string& url)>;

/// The app's image cache and downloader: images by address, kept in memory and in a flat folder of files
/// (Library/Caches/WebImageCache of the app's container, one file per address), downloaded when neither
/// has them. Image views ask it through `load`. The process has one (`shared`); tests may make their own
/// on a folder of their choosing.
///
/// Used on the main loop's thread. A completion runs at most once: at once for an image in memory, else
/// from the main loop. `cancelLoad` drops a completion without calling it; the download, shared by every
/// load of that address, goes on for the loads still waiting and is cancelled once none is left. Destroying
/// the cache calls none of the completions it still owes.
class ImageCache {
  public:
    using LoadId = std::uint64_t;

    /// The encoded bytes kept in memory (hundreds of list pictures; the disk store keeps every one).
    static constexpr std::size_t kDefaultMaxMemoryBytes = std::size_t{8} << 20;

    static ImageCache& shared();

    /// `folder` is the disk store; empty: Library/Caches/WebImageCache of the current container.
    explicit ImageCache(std::filesystem::path folder = {});
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    /// Finds the image of `url` in memory, then on disk, then downloads it. An address that cannot be
    /// sent (blanks, Chinese characters, empty) fails with a bad-address error and loads nothing; bytes
    /// that are not an image fail and are not stored.
    LoadId load(const std::string& url, ImageCompletion completion);
    void cancelLoad(LoadId id);
    /// `cancelLoad` on the process's cache while it exists: a view destroyed at the process's exit may
    /// outlive it.
    static void cancelSharedLoad(LoadId id);

    std::shared_ptr<const WebImage> imageFromMemoryCache(const std::string& url) const;
    /// The image stored on disk for `url` (then also kept in memory); nothing when absent or unreadable.
    std::shared_ptr<const WebImage> imageFromDiskCache(const std::string& url);
    void storeImage(std::shared_ptr<const WebImage> image, const std::string& url, bool toDisk = true);
    void removeImage(const std::string& url);

    void clearMemory();
    /// Empties the disk store; `completion` then runs from the main loop.
    void clearDisk(std::function<void()> completion = {});
    /// Removes the disk store's files older than `maxCacheAge`; `completion` then runs from the main loop.
    void cleanDisk(std::function<void()> completion = {});

    std::filesystem::path diskCachePath() const;
    /// The file that holds `url`'s image.
    std::filesystem::path cachePathForKey(const std::string& url) const;
    /// The bytes of the regular files in the disk store (folders are not counted).
    std::uintmax_t getSize() const;
    std::size_t getDiskCount() const;

    /// Age in seconds after which `cleanDisk` removes a file (a week unless changed).
    void setMaxCacheAge(double seconds);
    double maxCacheAge() const;
    /// The encoded bytes of pictures kept in memory: past it the least recently used are let go (the one
    /// used last stays). A picture let go is still found in memory while something else holds it.
    void setMaxMemoryBytes(std::size_t bytes);
    /// The encoded bytes of the pictures kept in memory now.
    std::size_t memoryBytes() const;
    /// The idle timeout of downloads (15 seconds unless changed).
    void setDownloadTimeout(double seconds);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::net
