/*
 * Chooses a full-screen picture by the main screen's size: only a screen of exactly 320 x 480
 * points adds "_ip4", and a 320 x 568 screen keeps the plain name.
 */
#include "app/App/LaunchPictures.h"

#include "platform/ui/Screen.h"

namespace vomo {

bool LaunchPictures::isSmallScreen() {
    const auto bounds = platform::ui::Screen::mainScreen().bounds();
    return bounds.size.width == 320 && bounds.size.height == 480;
}

std::string LaunchPictures::forScreen(const std::string& name) {
    return isSmallScreen() ? name + "_ip4" : name;
}

}  // namespace vomo
