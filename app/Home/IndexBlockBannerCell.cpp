/*
 * A narrower banner row: the pictures start 0.5 down to leave room for the grey line and are 0.246
 * of the screen width plus 0.5 high, so at a width of 375 they are 92.75 high.
 */
#include "app/Home/IndexBlockBannerCell.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

IndexBlockBannerCell::IndexBlockBannerCell(Style style, std::string reuseIdentifier,
                                           std::vector<std::string> menuArray)
    : IndexBannerCell(
          style, std::move(reuseIdentifier), std::move(menuArray),
          Look{0.5, ui::Screen::mainScreen().bounds().size.width * 0.246 + 0.5, "缓冲图片小横幅", true}) {}

void IndexBlockBannerCell::adjustBannerHeightByScreenWidth() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    char line[64];
    std::snprintf(line, sizeof line, "homevc->screen width :%f", width);
    platform::foundation::logLine(line);
    if (cycleScrollView) {
        cycleScrollView->setFrame(ui::Rect(0, 0.5, width, width * 0.246 + 0.5));
    }
}

}  // namespace vomo
