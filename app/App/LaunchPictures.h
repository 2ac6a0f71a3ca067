#pragma once

#include <string>

namespace vomo {

/// The app's full-screen pictures come in a variant for the 320 x 480 screen, named with "_ip4".
class LaunchPictures {
  public:
    static bool isSmallScreen();
    /// `name`, or `name` + "_ip4" on a 320 x 480 screen.
    static std::string forScreen(const std::string& name);
};

}  // namespace vomo
