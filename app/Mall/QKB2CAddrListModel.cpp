/*
 * Fills, copies and archives an address record by walking three tables that pair a key with a
 * pointer to a member. Each field's key is therefore written once, and the tables decide what
 * every path touches. initWithAttributes walks all three tables and copy() walks only the address
 * table. The archive writes and reads the address and archived-order tables, so reply-only fields
 * such as addrID come back empty from an archive. deliveryDate, deliveryAddress and the two bools
 * appear in no table, so none of these paths sets them.
 */
#include "app/Mall/QKB2CAddrListModel.h"

#include <nlohmann/json.hpp>
#include <span>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {

namespace {

// The key serves both as the reply key and, for the first two tables, as the archive key. A
// field's reply name and archive name therefore cannot differ.
struct AddrListField {
    const char* key;
    MallField QKB2CAddrListModel::*field;
};

/// The address fields proper: copied, archived under their names, read under their names.
constexpr AddrListField kAddrListAddressFields[] = {
    {"address", &QKB2CAddrListModel::address},           {"addressNo", &QKB2CAddrListModel::addressNo},
    {"cellphone", &QKB2CAddrListModel::cellphone},       {"city", &QKB2CAddrListModel::city},
    {"cityName", &QKB2CAddrListModel::cityName},         {"district", &QKB2CAddrListModel::district},
    {"districtName", &QKB2CAddrListModel::districtName}, {"email", &QKB2CAddrListModel::email},
    {"memberNo", &QKB2CAddrListModel::memberNo},         {"province", &QKB2CAddrListModel::province},
    {"provinceName", &QKB2CAddrListModel::provinceName}, {"realName", &QKB2CAddrListModel::realName},
    {"telephone", &QKB2CAddrListModel::telephone},       {"zipcode", &QKB2CAddrListModel::zipcode},
};

/// The order's figures that the archive keeps beside the address (not the copy).
constexpr AddrListField kAddrListArchivedOrderFields[] = {
    {"deliveryFeeTotal", &QKB2CAddrListModel::deliveryFeeTotal},
    {"feeTotal", &QKB2CAddrListModel::feeTotal},
    {"deliveryTime", &QKB2CAddrListModel::deliveryTime},
};

/// The other fields a reply fills, with their reply keys.
constexpr AddrListField kAddrListReplyOnlyFields[] = {
    {"isdefault", &QKB2CAddrListModel::isDefault},
    {"superDate", &QKB2CAddrListModel::logisticsType},
    {"sellerNames", &QKB2CAddrListModel::sellerNames},
    {"superSellerNo", &QKB2CAddrListModel::superSellerNo},
    {"id", &QKB2CAddrListModel::addrID},
    {"sellerNo", &QKB2CAddrListModel::sellerNo},
    {"createDate", &QKB2CAddrListModel::createDate},
    {"takeAddress", &QKB2CAddrListModel::takeAddress},
    {"disableNo", &QKB2CAddrListModel::disableNo},
    {"totalDiscountFee", &QKB2CAddrListModel::totalDiscountFee},
};

}  // namespace

// The record starts default-constructed, so fields outside the tables stay empty or false.
QKB2CAddrListModel QKB2CAddrListModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CAddrListModel record;
    // Each member appears in exactly one of the three tables, so the order of the spans does not
    // change the result.
    for (const auto& fields : {std::span<const AddrListField>(kAddrListAddressFields),
                               std::span<const AddrListField>(kAddrListArchivedOrderFields),
                               std::span<const AddrListField>(kAddrListReplyOnlyFields)}) {
        for (const AddrListField& f : fields) {
            // A missing key leaves this field empty.
            record.*f.field = MallField::forKey(attributes, f.key);
        }
    }
    return record;
}

QKB2CAddrListModel QKB2CAddrListModel::copy() const {
    QKB2CAddrListModel copied;
    // Only the 14 address fields are copied. For example, isDefault, feeTotal and addrID are empty
    // in the result even when set here.
    for (const AddrListField& f : kAddrListAddressFields) {
        copied.*f.field = this->*f.field;
    }
    return copied;
}

std::string QKB2CAddrListModel::description() const {
    return "<QKB2CAddrListModel addressNo=" + addressNo.description() +
           " realName=" + realName.description() + " isDefault=" + isDefault.description() +
           " address=" + address.description() + ">";
}

void QKB2CAddrListModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    for (const auto& fields : {std::span<const AddrListField>(kAddrListAddressFields),
                               std::span<const AddrListField>(kAddrListArchivedOrderFields)}) {
        for (const AddrListField& f : fields) {
            // Only the 17 fields of the first two tables are written, each under its own reply
            // key. A field added to the reply-only table is never archived.
            coder.encodeObject((this->*f.field).value(), f.key);
        }
    }
}

// This assigns only the 17 archived fields on this object. Every other field keeps whatever it
// held before the call.
void QKB2CAddrListModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    for (const auto& fields : {std::span<const AddrListField>(kAddrListAddressFields),
                               std::span<const AddrListField>(kAddrListArchivedOrderFields)}) {
        for (const AddrListField& f : fields) {
            this->*f.field = MallField(coder.decodeObject(f.key));
        }
    }
}

}  // namespace vomo
