#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace vomo::tools {

class Database;

/// The sample shop's first data, from a folder of five files read in this order: "schema.sql" (the
/// tables), "shops.sql" (the shops), "catalogue.txt" (their categories and goods, see `SeedCatalogue`),
/// "seed.sql" (everything else of the local-delivery half: members, offers, floors, coupons, carts, orders;
/// times as offsets from `clock_now()`) and "mall.sql" (the mall half).
class SampleSeed {
  public:
    /// The seed folder that ships with the back end's sources (an absolute path set by the build).
    static std::string defaultFolder();

    explicit SampleSeed(std::string folder) : folder_(std::move(folder)) {}

    /// Reads the files; an error names the one that cannot be read.
    std::optional<platform::foundation::Error> read();
    /// A digest of the files: a database made from other files is made anew.
    std::string version() const;
    /// Fills a new, empty database (the caller holds the transaction).
    std::optional<platform::foundation::Error> fill(Database& db) const;

  private:
    std::string folder_;
    std::string schema_, shops_, catalogue_, rows_, mall_;
};

}  // namespace vomo::tools
