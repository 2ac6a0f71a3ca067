#pragma once

#include <string>

#include "tools/backend/LabelPicture.h"

namespace vomo::tools {

class Database;
class Router;

/// The pictures of the image CDN paths ("o2o_img/…"), showing what they stand for: a goods picture is the
/// goods' name in large type on a colour of its first-level category; a shop's banner its name and the
/// banner's title, a home banner its title, a shop's logo and licence its name. Other paths get the plain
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
    std::string cached(int width, int height, std::uint32_t rgb,
                       const std::vector<LabelPicture::Line>& lines);

    Database& db_;
    std::string folder_;
    LabelPicture painter_;
};

}  // namespace vomo::tools
