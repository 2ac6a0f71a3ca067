#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace vomo::tools {

class Database;

/// Reads the goods description of the seed (`seed/catalogue.txt`: shops, their two levels of categories
/// and one line per goods) into the categories, goods and goods_images tables. The format is described at
/// the top of that file. A line that does not read is an error naming its number; nothing is guessed.
class SeedCatalogue {
  public:
    static std::optional<platform::foundation::Error> load(Database& db, const std::string& text);

    /// The image-text page of a goods: its name, size ("规格"), advertising line and a few facts.
    static std::string detailPage(const std::string& name, const std::string& spec, const std::string& words,
                                  bool lifeService);
};

}  // namespace vomo::tools
