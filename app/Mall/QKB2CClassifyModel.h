#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/Mall/MallField.h"
#include "platform/foundation/Archivable.h"

namespace vomo {

/// One top category of the mall with its sub-categories. Archivable ("Title", "DicsArray"); a C++ copy is
/// the record's copy.
class QKB2CClassifyModel : public platform::foundation::Archivable {
  public:
    /// `catName`.
    MallField mTitle;
    /// `catNo`; not archived.
    MallField goodsCatNo;
    /// One new dictionary per `categoryList` element, holding only its `oprtCatName`, `oprtCatNo` and
    /// `oprtCatPno` (a key the element lacks stays absent).
    nlohmann::json dicsArray = nlohmann::json::array();
    /// Whether a screen shows the sub-categories opened; not archived.
    bool isExpand = false;

    /// Reads one element of the categories reply's `categoryList`. Never fails.
    static QKB2CClassifyModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CClassifyModel mTitle=… goodsCatNo=… dics=N>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CClassifyModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
