/*
 * Reads one category's name and number. It then rebuilds each element of its "categoryList" as a
 * new dictionary that holds only three sub-category keys. The archive keeps the title and those
 * dictionaries; goodsCatNo and isExpand are not archived.
 */
#include "app/Mall/QKB2CClassifyModel.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

QKB2CClassifyModel QKB2CClassifyModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CClassifyModel model;
    model.mTitle = MallField::forKey(attributes, "catName");
    model.goodsCatNo = MallField::forKey(attributes, "catNo");
    const nlohmann::json& list = foundation::valueForKey(attributes, "categoryList");
    // A missing or non-array "categoryList" returns the model with dicsArray still an empty array.
    if (!list.is_array()) {
        return model;
    }
    for (const nlohmann::json& element : list) {
        // A dictionary is pushed for every element, even one with none of the keys, so dicsArray
        // has as many entries as categoryList. For example, an element {} becomes {}.
        nlohmann::json dic = nlohmann::json::object();
        for (const char* key : {"oprtCatName", "oprtCatNo", "oprtCatPno"}) {
            const nlohmann::json& value = foundation::valueForKey(element, key);
            // A key whose value is null is skipped just like a missing key, so it stays absent
            // from the dictionary.
            if (!value.is_null()) {
                dic[key] = value;
            }
        }
        model.dicsArray.push_back(std::move(dic));
    }
    return model;
}

std::string QKB2CClassifyModel::description() const {
    return "<QKB2CClassifyModel mTitle=" + mTitle.description() + " goodsCatNo=" + goodsCatNo.description() +
           " dics=" + std::to_string(dicsArray.size()) + ">";
}

void QKB2CClassifyModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject(mTitle.value(), "Title");
    // Only the title and the dictionaries are written; goodsCatNo is not.
    coder.encodeObject(dicsArray, "DicsArray");
}

void QKB2CClassifyModel::initWithCoder(const foundation::KeyedUnarchiver& coder) {
    mTitle = MallField(coder.decodeObject("Title"));
    const nlohmann::json dics = coder.decodeObject("DicsArray");
    // A missing or non-array archived value becomes an empty array, so dicsArray is always an
    // array after decoding. goodsCatNo keeps its current value.
    dicsArray = dics.is_array() ? dics : nlohmann::json::array();
}

}  // namespace vomo
