#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"

namespace vomo {

/// One search word of one user, for a mall search history. Archivable ("GoodsName", "UserID"); a C++ copy
/// is the record's copy.
class QKB2CGoodsSearchHistoryModel : public platform::foundation::Archivable {
  public:
    std::optional<std::string> goodsName;
    std::optional<std::string> userID;

    std::string archiveClassName() const override { return "QKB2CGoodsSearchHistoryModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
