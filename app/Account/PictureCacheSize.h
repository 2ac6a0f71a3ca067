#pragma once

#include <filesystem>
#include <string>

namespace platform::net {
class ImageCache;
}

namespace vomo {

/// How much room the picture cache takes on disk, as the "my" centre and the settings page show it.
class PictureCacheSize {
  public:
    /// The size in megabytes of everything below the cache's disk folder, sub-folders included, added up in
    /// a single-precision float as the pages always did. An entry whose size cannot be read adds 0; a
    /// folder's own entry adds 0 too (its size here is the file system's, not content). An empty or
    /// missing folder measures 0. Logs the total.
    static float checkTmpSize(const platform::net::ImageCache& cache);
    static float checkTmpSize(const std::filesystem::path& folder);
    /// "缓存%.2fM" from 1 MB up, else "缓存%.2fK" with the size in kilobytes.
    static std::string calculateCacheSize(float megabytes);
    /// The text for the process's picture cache.
    static std::string calculateCacheSize();
};

}  // namespace vomo
