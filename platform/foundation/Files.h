#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::foundation {

/// File operations of the app's container. Failures come back as `Error` values (domain "NSCocoaErrorDomain",
/// the errno as code, a text naming the path); nothing throws.
class Files {
  public:
    /// Replaces `file` with `bytes` atomically: the bytes go to a temporary file in the same folder, which
    /// is flushed and then renamed over `file`, so a reader sees the old or the new content, never a mix.
    /// Missing parent folders are created. `mode` sets the permissions of the new file.
    static std::optional<Error> writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                mode_t mode = 0644);
    /// The whole content of a regular file, or nil when it is missing or unreadable.
    static std::optional<std::string> read(const std::filesystem::path& file);
    static bool exists(const std::filesystem::path& path);
    /// Creates `folder` with its intermediate folders; an existing folder is success.
    static std::optional<Error> createDirectory(const std::filesystem::path& folder);
    /// The names of the entries of `folder`, sorted; empty when it is missing or not a folder.
    static std::vector<std::string> contentsOfDirectory(const std::filesystem::path& folder);
    /// Removes a file, or a folder with everything in it. A missing item is an error (code ENOENT).
    static std::optional<Error> removeItem(const std::filesystem::path& path);
    /// The size in bytes of a file, or of every file under a folder; 0 when missing.
    static std::uintmax_t sizeOfItem(const std::filesystem::path& path);
};

}  // namespace platform::foundation
