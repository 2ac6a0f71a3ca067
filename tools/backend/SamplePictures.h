#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/backend/LabelPicture.h"

namespace vomo::tools {

class Database;
class Router;

/// The pictures of the image CDN paths ("o2o_img/…"), showing what they stand for: a goods picture is the
/// goods' name in large type on a colour of its first-level category; a shop's banner its name and the
/// banner's title, a floor's banner its title (in the proportions of the frame the floor is shown in), the
/// flash-sale list's banner the sale's name, a shop's logo its name and its licence its name in dark
/// writing on a light ground. Other paths get the plain
/// coded picture (`PngImage::forPath`). Each picture is drawn once and kept as a file in the cache folder
/// (named by what it shows), so that later requests and later starts read it instead.
class SamplePictures {
  public:
    SamplePictures(Database& db, std::string cacheFolder);

    /// Serves GET "o2o_img/…" from `pictures`, which must outlive the router's serving.
    static void install(Router& router, SamplePictures& pictures);

    /// The PNG bytes for `path` (below "o2o_img/").
    std::string forPath(const std::string& path);

    /// The colour (0xRRGGBB) of a category by its name: the same name, the same colour.
    static std::uint32_t colourOf(const std::string& name);

  private:
    static constexpr std::uint32_t kWhiteInk = 0xFFFFFF;

    /// The picture of `path` when a home or channel floor names it, drawn in the proportions the floor
    /// is shown in.
    std::optional<std::string> forFloor(const std::string& path);
    std::string cached(int width, int height, std::uint32_t rgb, const std::vector<LabelPicture::Line>& lines,
                       std::uint32_t ink = kWhiteInk);

    Database& db_;
    std::string folder_;
    LabelPicture painter_;
};

}  // namespace vomo::tools
