#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vomo {

/// One field of a mall record: the reply's value exactly as the back end sent it (a field meant as text may
/// hold a number, a price may come as text), with the readings a screen needs over it. Empty when the key
/// was absent or null. The value is immutable and shared between copies.
class MallField {
  public:
    MallField() = default;
    /// `value` as given; null makes an empty field.
    explicit MallField(const nlohmann::json& value);
    /// A text of the record's own making (a picture address it formed).
    static MallField fromText(std::string value);
    /// The value under `key` of `dict` (empty when `dict` is no dictionary or lacks the key).
    static MallField forKey(const nlohmann::json& dict, std::string_view key);

    bool isPresent() const { return value_ != nullptr; }
    /// The value as given; absent (JSON null) when empty.
    const nlohmann::json& value() const;
    /// A text as it is, a number or boolean as its "%@" text; nil when empty or a list or dictionary.
    std::optional<std::string> text() const;
    /// The leading number of a text, a number as it is; 0 otherwise.
    double number() const;
    /// As `number`, whole (a text's leading decimal digits).
    long long integer() const;
    /// A text that reads as true ("1", "true", "yes"), a non-zero number, true; false otherwise.
    bool boolean() const;
    /// The "%@" text of the value, "(null)" when empty.
    std::string description() const;

    /// Same value, same type: the number 1 and the text "1" differ.
    bool operator==(const MallField& other) const;

  private:
    std::shared_ptr<const nlohmann::json> value_;
};

}  // namespace vomo
