/*
 * Loads a JSON file of named places, checks it with a private `MapScript`, and later installs it
 * into the phone's `MapScript` with the user placed at one chosen place. Errors carry codes: 1 for
 * an unreadable file, 2 for text the map reader rejects, 3 for a file with no place and 4 for an
 * unknown name; `load` prefixes the description with the path.
 */
#include "tools/vomo/PlacesFile.h"

#include <fstream>
#include <sstream>

namespace vomo::tools {

using platform::foundation::Error;

namespace {

Error placesError(long code, std::string description) {
    return Error{"VomoDriver", code, std::move(description)};
}

}  // namespace

std::string PlacesFile::defaultPath() {
    return VOMO_DRIVER_PLACES_FILE;
}

std::optional<Error> PlacesFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return placesError(1, "cannot read the places file " + path);
    std::ostringstream all;
    all << in.rdbuf();
    if (auto error = loadJson(all.str()))
        return placesError(error->code, path + ": " + error->description);
    return std::nullopt;
}

std::optional<Error> PlacesFile::loadJson(const std::string& text) {
    // The map stand-in's own reader decides what a valid file is; a private instance keeps the phone's
    // world untouched until `install`.
    platform::services::MapScript reader;
    if (auto error = reader.loadPlacesJson(text))
        return placesError(2, error->description);
    if (reader.places().empty())
        return placesError(3, "the places file names no place");
    // The text and places are stored only after both checks pass, so a failed load keeps what an
    // earlier load stored.
    json_ = text;
    places_ = reader.places();
    return std::nullopt;
}

const platform::services::MapPlace* PlacesFile::find(const std::string& name) const {
    if (places_.empty())
        return nullptr;
    // An empty name picks the first place in file order.
    if (name.empty())
        return &places_.front();
    for (const auto& place : places_) {
        if (place.name == name)
            return &place;
    }
    return nullptr;
}

std::optional<Error> PlacesFile::install(platform::services::MapScript& script,
                                         const std::string& name) const {
    const auto* place = find(name);
    if (place == nullptr) {
        std::string known;
        for (const auto& p : places_)
            known += (known.empty() ? "" : ", ") + p.name;
        // The message lists every known name, for example "(known: Home, Office)".
        return placesError(4, "no place called \"" + name + "\" (known: " + known + ")");
    }
    const auto at = place->point;
    // The phone's script parses the same text that passed validation, and only then is the user
    // put at the chosen point.
    if (auto error = script.loadPlacesJson(json_))
        return placesError(2, error->description);
    script.setUserPosition(at);
    return std::nullopt;
}

}  // namespace vomo::tools
