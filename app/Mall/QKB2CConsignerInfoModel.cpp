/*
 * Reads and archives a consigner's name, number and address through one table of key-to-member
 * pairs. The reply and the archive therefore use the same three keys, and a field added to the
 * table joins all three paths at once.
 */
#include "app/Mall/QKB2CConsignerInfoModel.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {

namespace {

/// The three fields, under the keys of both the reply and the archive.
struct ConsignerField {
    // The key serves as both the reply key and the archive key.
    const char* key;
    MallField QKB2CConsignerInfoModel::*field;
};

// The read, encode and decode loops all walk this table. A field left out of it is neither read
// nor archived.
constexpr ConsignerField kConsignerFields[] = {
    {"receiPerName", &QKB2CConsignerInfoModel::receiPerName},
    {"receiPerNo", &QKB2CConsignerInfoModel::receiPerNo},
    {"receiPerAddr", &QKB2CConsignerInfoModel::receiPerAddr},
};

}  // namespace

QKB2CConsignerInfoModel QKB2CConsignerInfoModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CConsignerInfoModel consigner;
    for (const ConsignerField& f : kConsignerFields) {
        consigner.*f.field = MallField::forKey(attributes, f.key);
    }
    return consigner;
}

void QKB2CConsignerInfoModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    for (const ConsignerField& f : kConsignerFields) {
        coder.encodeObject((this->*f.field).value(), f.key);
    }
}

// Each of the three fields is replaced with the value decoded under its key, which is the same key
// the reply uses.
void QKB2CConsignerInfoModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    for (const ConsignerField& f : kConsignerFields) {
        this->*f.field = MallField(coder.decodeObject(f.key));
    }
}

}  // namespace vomo
