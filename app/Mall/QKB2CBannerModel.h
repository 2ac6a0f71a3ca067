#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/QKB2CGoodsModel.h"

namespace vomo {

/// A goods line with a banner kind. It reads the goods line's keys and not `type`, which its owner sets.
class QKB2CBannerModel : public QKB2CGoodsModel {
  public:
    /// The banner's kind.
    MallField type;

    static std::shared_ptr<QKB2CBannerModel> initWithAttributes(const nlohmann::json& attributes);

    std::string archiveClassName() const override { return "QKB2CBannerModel"; }

  protected:
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
