/*
 * Makes a fresh folder under the system temp directory and points VOMO_HOME at it for the object's
 * lifetime, then restores the earlier value and deletes the folder. The standard user defaults are
 * reset after each change so that they reread the home that is current.
 */
#include "tests/support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/foundation/UserDefaults.h"

namespace vomo::test {

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vomo-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the new folder's
    // path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
    if (const char* old = std::getenv("VOMO_HOME")) {
        previous_ = old;
        hadPrevious_ = true;
    }
    setenv("VOMO_HOME", path_.c_str(), 1);
    platform::foundation::UserDefaults::resetStandard();
}

TempHome::~TempHome() {
    if (hadPrevious_) {
        setenv("VOMO_HOME", previous_.c_str(), 1);
    } else {
        unsetenv("VOMO_HOME");
    }
    platform::foundation::UserDefaults::resetStandard();
    // Removal errors go into ec and are ignored, so the destructor never throws.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace vomo::test
