#pragma once

#include <string>

namespace platform::foundation {

/// A failure as a value: the domain it comes from, a code within that domain and a text that can be shown
/// to the shopper as it stands (alerts and error views show `description`).
struct Error {
    std::string domain;
    long code = 0;
    std::string description;

    const std::string& localizedDescription() const { return description; }
    bool operator==(const Error&) const = default;
};

}  // namespace platform::foundation
