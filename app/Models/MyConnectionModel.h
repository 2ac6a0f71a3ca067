#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"

namespace vomo {

/// A paging block ("hasNext", "hasPrevious", "page", "pageNo", "pageSize"), archivable and copyable (a C++
/// copy copies every value). No screen makes one.
class MyConnectionModel : public platform::foundation::Archivable {
  public:
    std::optional<std::string> hasNext;
    std::optional<std::string> hasPrevious;
    std::optional<std::string> page;
    std::optional<std::string> pageNo;
    std::optional<std::string> pageSize;

    /// Takes the five values of `attributes` by key; a number is kept as its "%@" text.
    static MyConnectionModel initWithAttributes(const nlohmann::json& attributes);

    std::string archiveClassName() const override { return "MyConnectionModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
