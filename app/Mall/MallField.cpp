/*
 * Holds one reply value behind a shared pointer to const JSON and reads it through the platform
 * foundation helpers. When the field is empty, every helper is handed the absent value.
 */
#include "app/Mall/MallField.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

// Only a present value is stored. Otherwise `value_` stays null, `isPresent()` is false and every
// reading sees the absent value.
MallField::MallField(const nlohmann::json& value) {
    if (foundation::isPresent(value)) {
        value_ = std::make_shared<const nlohmann::json>(value);
    }
}

MallField MallField::fromText(std::string value) {
    return MallField(nlohmann::json(std::move(value)));
}

MallField MallField::forKey(const nlohmann::json& dict, std::string_view key) {
    return MallField(foundation::valueForKey(dict, key));
}

const nlohmann::json& MallField::value() const {
    return value_ ? *value_ : foundation::absentValue();
}

std::optional<std::string> MallField::text() const {
    return foundation::stringValue(value());
}

double MallField::number() const {
    return foundation::doubleValue(value());
}

long long MallField::integer() const {
    return foundation::integerValue(value());
}

bool MallField::boolean() const {
    return foundation::boolValue(value());
}

std::string MallField::description() const {
    return foundation::description(value());
}

// Two empty fields are equal, because both read the same absent value.
bool MallField::operator==(const MallField& other) const {
    return value() == other.value();
}

}  // namespace vomo
