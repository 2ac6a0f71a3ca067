#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"

namespace vomo {

/// The mall's settings as its back end reports them: the base address of its goods pictures and the app
/// version. Archivable; a C++ copy copies both fields.
class QKB2CRemoteServerSettingModel : public platform::foundation::Archivable {
  public:
    /// "CommodityImgPath".
    std::optional<std::string> imgPath;
    /// "Appversion", as the reply gives it (null when absent).
    nlohmann::json appVersion;

    /// Reads the two keys of `attributes`; a missing key leaves its field empty.
    static QKB2CRemoteServerSettingModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CRemoteServerSettingModel imgPath=… appVersion=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CRemoteServerSettingModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
