#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

/// A mall shop's category tree. The root, read from the whole category reply, holds only the first-level
/// categories (`QKB2CShopHomeClassifySubModel`); each category below holds its own sub-categories
/// (`QKB2CShopHomeClassifyDetailModel`) to whatever depth the reply nests them.
class QKB2CShopHomeClassifyModel {
  public:
    QKB2CShopHomeClassifyModel() = default;
    virtual ~QKB2CShopHomeClassifyModel();
    QKB2CShopHomeClassifyModel(const QKB2CShopHomeClassifyModel&) = default;
    QKB2CShopHomeClassifyModel& operator=(const QKB2CShopHomeClassifyModel&) = default;

    /// Empty on the root.
    MallField catName;
    /// Empty on the root.
    MallField catNo;
    /// In reply order; empty when the reply lists none.
    std::vector<std::shared_ptr<QKB2CShopHomeClassifyModel>> subCategories;

    /// Reads a whole category reply: one first-level category per element of `obj`.`productCategories`.
    /// Never fails.
    static QKB2CShopHomeClassifyModel initWithAttributes(const nlohmann::json& attributes);

  protected:
    /// Reads `catName`, `catNo` and, one level down, `subCategories` of one category element.
    void readCategory(const nlohmann::json& attributes);
};

}  // namespace vomo
