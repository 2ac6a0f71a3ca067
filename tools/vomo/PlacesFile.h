#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/services/MapScript.h"

namespace vomo::tools {

/// The driver's file of known places (the map stand-in's format, docs/map-places.md): the places the
/// location stand-in can put the phone at and that place search finds. The first place is the default
/// one. The driver's own file (`defaultPath`) lies in the sample back end's served city.
class PlacesFile {
  public:
    /// The places file that ships with the driver.
    static std::string defaultPath();

    /// Reads the file; on an error the places read before stay.
    std::optional<platform::foundation::Error> load(const std::string& path);
    std::optional<platform::foundation::Error> loadJson(const std::string& text);

    const std::vector<platform::services::MapPlace>& places() const { return places_; }
    /// The place called `name`; an empty name asks for the default place. Null when there is none.
    const platform::services::MapPlace* find(const std::string& name) const;

    /// Gives the map stand-in the places and puts the phone at place `name` (the default when empty).
    /// Fails, changing nothing, when there is no such place.
    std::optional<platform::foundation::Error> install(platform::services::MapScript& script,
                                                       const std::string& name) const;

  private:
    std::string json_;
    std::vector<platform::services::MapPlace> places_;
};

}  // namespace vomo::tools
