#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"
#include "platform/foundation/Archivable.h"

namespace vomo {

/// One address of the member's mall address book, or the consignee address of an order with its delivery
/// choices and fees. Every field holds the reply's value as sent.
///
/// The keyed archive keeps 17 fields under their own names (the 14 address fields from `address` to
/// `zipcode`, `deliveryFeeTotal`, `feeTotal`, `deliveryTime`); `copy()` keeps the 14 address fields. What
/// either leaves out comes back empty. (A C++ copy duplicates the whole record.)
class QKB2CAddrListModel : public platform::foundation::Archivable {
  public:
    MallField address;
    /// The address's number on the back end: the key of revise, set default and delete.
    MallField addressNo;
    MallField cellphone;
    MallField city;
    MallField cityName;
    MallField district;
    MallField districtName;
    MallField email;
    MallField memberNo;
    MallField province;
    MallField provinceName;
    MallField realName;
    MallField telephone;
    MallField zipcode;
    /// From "isdefault".
    MallField isDefault;
    MallField deliveryFeeTotal;
    MallField feeTotal;
    /// The order's delivery type code, from "superDate".
    MallField logisticsType;
    MallField deliveryTime;
    /// Set by the consignee requests and the order record, from "deliveryData".
    MallField deliveryDate;
    /// Where the goods go; set by the consignee requests and the order record.
    MallField deliveryAddress;
    MallField sellerNames;
    MallField superSellerNo;
    /// Screen state; the module never sets it.
    bool alreadyCustomersPick = false;
    /// A list screen's selection mark; the module never sets it.
    bool isSelected = false;
    /// From "id".
    MallField addrID;
    MallField sellerNo;
    MallField createDate;
    MallField takeAddress;
    MallField disableNo;
    MallField totalDiscountFee;

    /// Reads every reply key of the record; a missing key leaves its field empty. Never fails.
    static QKB2CAddrListModel initWithAttributes(const nlohmann::json& attributes);

    /// A new record holding the 14 address fields only.
    QKB2CAddrListModel copy() const;

    /// One line: "<QKB2CAddrListModel addressNo=… realName=… isDefault=… address=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CAddrListModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;
};

}  // namespace vomo
