#pragma once

#include <string>
#include <vector>

#include "app/Home/IndexBannerCell.h"

namespace vomo {

/// The small banner carousel under a promotion floor: the design of `IndexBannerCell` at 0.246 of the
/// screen width, under a thin grey line, with "缓冲图片小横幅" when there are no pictures.
class IndexBlockBannerCell : public IndexBannerCell {
  public:
    static constexpr const char* kIdentifier = "IndexBlockBannerCell";

    IndexBlockBannerCell(Style style, std::string reuseIdentifier, std::vector<std::string> menuArray);

    /// Sets the carousel's frame again and logs the screen width; nothing sends it.
    void adjustBannerHeightByScreenWidth() override;

    std::string className() const override { return "IndexBlockBannerCell"; }
};

}  // namespace vomo
