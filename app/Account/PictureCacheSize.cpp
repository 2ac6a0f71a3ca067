/*
 * Measures the image cache's disk folder by walking it recursively and adding up its regular files
 * in megabytes, then turns that number into a short size label.
 */
#include "app/Account/PictureCacheSize.h"

#include <cstdio>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/net/ImageCache.h"

namespace vomo {

namespace fs = std::filesystem;

namespace {

std::string formatted(const char* format, double value) {
    // snprintf cuts any text longer than 63 bytes and always ends the buffer with a null.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

float PictureCacheSize::checkTmpSize(const platform::net::ImageCache& cache) {
    return checkTmpSize(cache.diskCachePath());
}

float PictureCacheSize::checkTmpSize(const fs::path& folder) {
    float totalSize = 0;
    std::error_code ec;
    // An error while opening the folder or while moving to the next entry ends the walk, and the
    // total so far is kept.
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const auto bytes = it->file_size(entryError);
        if (entryError) {
            continue;
        }
        // Each file is converted to megabytes before it is added; for example, 1,572,864 bytes
        // gives 1.5.
        totalSize += static_cast<float>(bytes) / 1024 / 1024;
    }
    platform::foundation::logLine(formatted("tmpSize: %.2f", totalSize));
    return totalSize;
}

std::string PictureCacheSize::calculateCacheSize(float megabytes) {
    if (megabytes >= 1) {
        return formatted("缓存%.2fM", megabytes);
    }
    // Below 1 MB the size is shown in kilobytes: 0.5 MB becomes "缓存512.00K", while 1.5 MB stays
    // "缓存1.50M".
    return formatted("缓存%.2fK", megabytes * 1024);
}

std::string PictureCacheSize::calculateCacheSize() {
    return calculateCacheSize(checkTmpSize(platform::net::ImageCache::shared()));
}

}  // namespace vomo
