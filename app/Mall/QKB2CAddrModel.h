#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"
#include "platform/foundation/Archivable.h"

namespace vomo {

/// One province, city or district of the mall's area lists. Archivable ("AddrName", "SerialNum"); a C++
/// copy copies both fields.
class QKB2CAddrModel : public platform::foundation::Archivable {
  public:
    /// From "name".
    MallField addrName;
    /// From "tNo": the `parentNo` of the next level's request.
    MallField serialNum;

    /// Reads the area's keys. `areaType` (1 province, 2 city, 3 district) is what the list requests pass;
    /// the record neither keeps it nor reads differently for it.
    static QKB2CAddrModel initWithAttributes(const nlohmann::json& attributes, int areaType);

    /// One line: "<QKB2CAddrModel addrName=… serialNum=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CAddrModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
