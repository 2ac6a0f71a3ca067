#pragma once

#include <string>

namespace vomo::test {

/// A fresh, empty app data folder for one test: sets VOMO_HOME to it while it lives, restores the old
/// value and removes the folder afterwards. The standard user defaults are forgotten on the way in and
/// out, so each test reads its own folder's file.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace vomo::test
