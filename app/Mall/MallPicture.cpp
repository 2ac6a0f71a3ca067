/*
 * Turns a record's picture path into an address with AppConfig::mallImageUrl; a value that is not
 * JSON text gives an empty field.
 */
#include "app/Mall/MallPicture.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"

namespace vomo {

MallField MallPicture::address(const MallField& path) {
    if (!path.value().is_string()) {
        return {};
    }
    return MallField::fromText(AppConfig::mallImageUrl(path.value().get_ref<const std::string&>()));
}

}  // namespace vomo
