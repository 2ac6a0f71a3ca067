/*
 * Reads one option value record and answers two questions a screen asks about it. isSupport checks
 * that the record's product set overlaps the set of each selected value under another name.
 * isSelect checks the record's identity against the selection.
 */
#include "app/Mall/QKB2CGoodsOptionDetailModel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vomo {

namespace {

// True when the two sets have at least one element in common; false if either is empty.
bool sharesAny(const std::set<std::string>& a, const std::set<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&b](const std::string& element) { return b.contains(element); });
}

}  // namespace

std::shared_ptr<QKB2CGoodsSpecDetailModel> QKB2CGoodsSpecDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto value = std::make_shared<QKB2CGoodsSpecDetailModel>();
    value->specName = MallField::forKey(attributes, "specName");
    value->specValue = MallField::forKey(attributes, "specValue");
    return value;
}

bool QKB2CGoodsSpecDetailModel::isSupport(const MallSpecSelection& selection) const {
    const std::optional<std::string> name = specName.text();
    for (const auto& [unused, selected] : selection) {
        // Null entries and the entry of this record's own name are skipped, and a record without
        // name text is checked against every entry. Example: the selection holds colour red with
        // {p1,p2}; size M with {p2} is supported, while size L with {p3} is not.
        if (!selected || (name && selected->specName.text() == name)) {
            continue;
        }
        if (!sharesAny(matchSet, selected->matchSet)) {
            return false;
        }
    }
    return true;
}

bool QKB2CGoodsSpecDetailModel::isSelect(const MallSpecSelection& selection) const {
    return std::any_of(selection.begin(), selection.end(),
                       [this](const auto& entry) { return entry.second.get() == this; });
}

}  // namespace vomo
