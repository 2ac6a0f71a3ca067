#pragma once

#include <sys/types.h>

#include <cstddef>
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
///
/// What the app keeps is the shopper's own (the session cookies among the defaults, the keychain, the
/// caches of what they looked at): every file it writes is readable by its owner alone, and every folder
/// it creates is open to its owner alone.
class Files {
  public:
    static constexpr mode_t kPrivateFileMode = 0600;
    static constexpr mode_t kPrivateFolderMode = 0700;

    /// Replaces `file` with `bytes` atomically: the bytes go to a temporary file in the same folder, which
    /// is flushed and then renamed over `file`, so a reader sees the old or the new content, never a mix.
    /// Missing parent folders are created. `mode` sets the permissions of the new file.
    static std::optional<Error> writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                mode_t mode = kPrivateFileMode);
    /// Removes the temporaries `writeAtomically` leaves behind when the process dies in the middle of a
    /// write (".NAME.XXXXXX", six letters or digits), anywhere under `folder`, links not followed. Only
    /// for a folder no one writes into at the moment (the data folder at launch). Returns how many went.
    static std::size_t removeStaleTemporaries(const std::filesystem::path& folder);
    /// The whole content of a regular file, or nil when it is missing or unreadable.
    static std::optional<std::string> read(const std::filesystem::path& file);
    static bool exists(const std::filesystem::path& path);
    /// Creates `folder` with its intermediate folders, each new one `kPrivateFolderMode`; an existing folder
    /// is success and keeps its mode.
    static std::optional<Error> createDirectory(const std::filesystem::path& folder);
    /// Takes every permission of group and others off `path` and, for a folder, off everything under it
    /// (symbolic links are neither changed nor followed). Returns how many items it changed.
    static std::size_t makeOwnerOnly(const std::filesystem::path& path);
    /// The names of the entries of `folder`, sorted; empty when it is missing or not a folder.
    static std::vector<std::string> contentsOfDirectory(const std::filesystem::path& folder);
    /// Removes a file, or a folder with everything in it. A missing item is an error (code ENOENT).
    static std::optional<Error> removeItem(const std::filesystem::path& path);
    /// The size in bytes of a file, or of every file under a folder; 0 when missing.
    static std::uintmax_t sizeOfItem(const std::filesystem::path& path);
};

}  // namespace platform::foundation
