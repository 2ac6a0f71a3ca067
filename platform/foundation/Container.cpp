#include "platform/foundation/Container.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace

std::filesystem::path Container::home() {
    if (const char* root = std::getenv("VOMO_HOME"); root != nullptr && *root != '\0') {
        return root;
    }
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "vomo";
    }
    return userHome() / ".local" / "share" / "vomo";
}

std::filesystem::path Container::libraryDirectory() {
    return home() / "Library";
}

std::filesystem::path Container::cachesDirectory() {
    return libraryDirectory() / "Caches";
}

std::filesystem::path Container::preferencesDirectory() {
    return libraryDirectory() / "Preferences";
}

std::filesystem::path Container::documentsDirectory() {
    return home() / "Documents";
}

void Container::makePrivate() {
    const auto root = home();
    struct stat st {};
    if (::lstat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & S_ISVTX) != 0) {
        return;
    }
    if (const std::size_t changed = Files::makeOwnerOnly(root); changed > 0) {
        logLine("Container: made " + std::to_string(changed) + " items of " + root.string() + " owner-only");
    }
}

}  // namespace platform::foundation
