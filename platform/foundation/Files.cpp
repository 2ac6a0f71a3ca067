/*
 * Carries out the container's file operations with POSIX calls and the error_code forms of
 * std::filesystem, turning failures into Error values through fileError. writeAtomically makes its
 * parent with createDirectory, writes a mkstemp temporary beside the target and renames it into
 * place, and removeStaleTemporaries recognises that temporary's name pattern. The recursive walks
 * use default iterator options, so they do not descend through linked folders, and they stop
 * quietly at the first iteration error.
 */
#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::foundation {
namespace {

namespace fs = std::filesystem;

// The text joins the action, the path and the system message, as in "Cannot write data/a.json:
// Permission denied".
Error fileError(int code, std::string_view what, const fs::path& path) {
    return Error{"NSCocoaErrorDomain", code,
                 std::string(what) + " " + path.string() + ": " + std::strerror(code)};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write leaves the rest for the next turn; an interrupted call retries, and any
        // other failure returns false with errno set.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<Error> Files::writeAtomically(const fs::path& file, std::string_view bytes, mode_t mode) {
    // A path ending in a separator has no file name, so there is nothing to replace.
    if (file.filename().empty()) {
        return fileError(EINVAL, "Cannot write", file);
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto error = createDirectory(folder)) {
        return error;
    }
    // The temporary sits in the target's folder so the rename stays on one file system:
    // "data/a.json" writes "data/.a.json.XXXXXX" first.
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return fileError(errno, "Cannot write", file);
    }
    // The steps short-circuit in order, and errno is read at once, before close can change it.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    // A close failure counts only when nothing failed earlier, so the first error's code is the
    // one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    // Any failure removes the temporary; the target is changed only by a successful rename.
    if (!ok) {
        ::unlink(temp.c_str());
        return fileError(code, "Cannot write", file);
    }
    return std::nullopt;
}

std::size_t Files::removeStaleTemporaries(const fs::path& folder) {
    // The name `writeAtomically` gives mkstemp: "." + the file's name + "." + six letters or digits.
    auto isTemporary = [](const std::string& name) {
        constexpr std::size_t kSuffix = 6;
        // At least nine characters, as in ".a.x1Y2z3": a leading dot, a dot seven from the end,
        // then six letters or digits.
        if (name.size() < 1 + 1 + 1 + kSuffix || name.front() != '.' ||
            name[name.size() - kSuffix - 1] != '.') {
            return false;
        }
        return std::all_of(name.end() - kSuffix, name.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    };
    std::size_t removed = 0;
    std::error_code ec;
    // Paths are gathered first and removed after the walk, so the iterator never meets entries
    // deleted under it.
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && isTemporary(it->path().filename().string())) {
            stale.push_back(it->path());
        }
    }
    for (const auto& path : stale) {
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

std::optional<std::string> Files::read(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

bool Files::exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<Error> Files::createDirectory(const fs::path& folder) {
    std::error_code ec;
    // The missing folders, from the outermost in: each is made private as it is made.
    std::vector<fs::path> missing;
    // Walks outward while paths are missing: for "a/b/c" with only "a" present it collects "a/b/c"
    // then "a/b", stopping at a root that is its own parent or at an empty parent.
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Folders are created outermost first; EEXIST is tolerated, and the error names the
        // requested folder rather than the step that failed.
        if (::mkdir(it->c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            return fileError(errno, "Cannot create folder", folder);
        }
    }
    if (!fs::is_directory(folder, ec)) {
        return fileError(ENOTDIR, "Cannot create folder", folder);
    }
    return std::nullopt;
}

std::size_t Files::makeOwnerOnly(const fs::path& path) {
    auto tighten = [](const fs::path& item) -> std::size_t {
        struct stat st {};
        if (::lstat(item.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0) {
            return 0;
        }
        // Keeps only the owner and special bits: 0755 becomes 0700, and 0644 becomes 0600.
        return ::chmod(item.c_str(), st.st_mode & 07700) == 0 ? 1 : 0;
    };
    std::size_t changed = tighten(path);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(path, ec))) {
        return changed;
    }
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        changed += tighten(it->path());
    }
    return changed;
}

std::vector<std::string> Files::contentsOfDirectory(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<Error> Files::removeItem(const fs::path& path) {
    // Checked first so that a missing item gives ENOENT; remove_all alone would report success
    // after removing nothing.
    if (!exists(path)) {
        return fileError(ENOENT, "Cannot remove", path);
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        return fileError(ec.value(), "Cannot remove", path);
    }
    return std::nullopt;
}

std::uintmax_t Files::sizeOfItem(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec) {
        return 0;
    }
    if (fs::is_regular_file(status)) {
        auto size = fs::file_size(path, ec);
        return ec ? 0 : size;
    }
    if (!fs::is_directory(status)) {
        return 0;
    }
    std::uintmax_t total = 0;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && !it->is_symlink(fileEc)) {
            auto size = it->file_size(fileEc);
            total += fileEc ? 0 : size;
        }
    }
    return total;
}

}  // namespace platform::foundation
