#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"
#include "platform/foundation/Archivable.h"

namespace vomo {

/// A consignee: name, number and address. No mall request builds one; a caller hands `initWithAttributes`
/// the dictionary it has. Archivable under its three field names; a C++ copy copies all three.
class QKB2CConsignerInfoModel : public platform::foundation::Archivable {
  public:
    MallField receiPerName;
    MallField receiPerNo;
    MallField receiPerAddr;

    static QKB2CConsignerInfoModel initWithAttributes(const nlohmann::json& attributes);

    std::string archiveClassName() const override { return "QKB2CConsignerInfoModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
