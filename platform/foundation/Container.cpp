#include "platform/foundation/Container.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform::foundation {
namespace {

std::filesystem::path userHome() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

/// The folders under the root, worked out again only when one of the variables that choose the root
/// changed: every request asks for the caches folder, and building the paths each time cost more than the
/// request's own header work.
struct Layout {
    std::filesystem::path root;
    std::filesystem::path library;
    std::filesystem::path caches;
    std::filesystem::path preferences;
    std::filesystem::path documents;
};

std::filesystem::path rootFromEnvironment(const char* vomoHome, const char* xdgDataHome) {
    if (vomoHome != nullptr && *vomoHome != '\0') {
        return vomoHome;
    }
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome != nullptr && *xdgDataHome == '/') {
        return std::filesystem::path(xdgDataHome) / "vomo";
    }
    return userHome() / ".local" / "share" / "vomo";
}

/// Whether `value` (null: unset) still reads as `seen`.
bool same(const std::optional<std::string>& seen, const char* value) {
    return value == nullptr ? !seen.has_value() : seen.has_value() && *seen == value;
}

std::optional<std::string> copied(const char* value) {
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::filesystem::path layoutFolder(std::filesystem::path Layout::*which) {
    struct Memo {
        std::mutex mutex;
        bool known = false;
        std::optional<std::string> vomoHome, xdgDataHome, home;
        Layout layout;
    };
    // Never destroyed: code that runs at exit (a cache's destructor saving a file) may still ask for it.
    static Memo* const memo = new Memo;
    const char* vomoHome = std::getenv("VOMO_HOME");
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::lock_guard lock(memo->mutex);
    if (!memo->known || !same(memo->vomoHome, vomoHome) || !same(memo->xdgDataHome, xdgDataHome) ||
        !same(memo->home, home)) {
        memo->vomoHome = copied(vomoHome);
        memo->xdgDataHome = copied(xdgDataHome);
        memo->home = copied(home);
        Layout& layout = memo->layout;
        layout.root = rootFromEnvironment(vomoHome, xdgDataHome);
        layout.library = layout.root / "Library";
        layout.caches = layout.library / "Caches";
        layout.preferences = layout.library / "Preferences";
        layout.documents = layout.root / "Documents";
        memo->known = true;
    }
    return memo->layout.*which;
}

}  // namespace

std::filesystem::path Container::home() {
    return layoutFolder(&Layout::root);
}

std::filesystem::path Container::libraryDirectory() {
    return layoutFolder(&Layout::library);
}

std::filesystem::path Container::cachesDirectory() {
    return layoutFolder(&Layout::caches);
}

std::filesystem::path Container::preferencesDirectory() {
    return layoutFolder(&Layout::preferences);
}

std::filesystem::path Container::documentsDirectory() {
    return layoutFolder(&Layout::documents);
}

namespace {

/// Whether `root` is the app's own folder: one this user owns, not a shared one (sticky, as /tmp).
bool isOwnFolder(const std::filesystem::path& root) {
    struct stat st {};
    return ::lstat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & S_ISVTX) == 0;
}

}  // namespace

void Container::makePrivate() {
    const auto root = home();
    if (!isOwnFolder(root)) {
        return;
    }
    if (const std::size_t changed = Files::makeOwnerOnly(root); changed > 0) {
        logLine("Container: made " + std::to_string(changed) + " items of " + root.string() + " owner-only");
    }
}

void Container::removeStaleTemporaries() {
    const auto root = home();
    if (!isOwnFolder(root)) {
        return;
    }
    if (const std::size_t removed = Files::removeStaleTemporaries(root); removed > 0) {
        logLine("Container: removed " + std::to_string(removed) +
                " temporary files of unfinished writes under " + root.string());
    }
}

}  // namespace platform::foundation
