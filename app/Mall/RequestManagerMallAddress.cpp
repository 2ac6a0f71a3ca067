// The mall address book of RequestManager: the area lists, the member's addresses, and the consignee and
// pick-up addresses of an order. Rows in MallAddressRows.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Mall/MallBuiltRecords.h"
#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CAddrModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

namespace foundation = platform::foundation;
/// The areas of the array at the row's records path, made with the list's area type.
auto mallAreaBuilder(const MallRequestRow& row, int areaType) {
    // The closure copies the records path and the area type. It therefore keeps no reference to
    // the row after mallAreaBuilder returns. The callers pass type 1 for provinces, 2 for cities
    // and 3 for districts.
    return [path = row.recordsPath, areaType](const nlohmann::json& reply) {
        std::vector<QKB2CAddrModel> areas;
        // One area per array element, in reply order; each takes the same area type.
        for (const nlohmann::json& element : foundation::arrayForKey(reply, path)) {
            areas.push_back(QKB2CAddrModel::initWithAttributes(element, areaType));
        }
        return areas;
    };
}

/// Sets each field of `record` from the key of `source` paired with it.
void fillMallAddress(QKB2CAddrListModel& record, const nlohmann::json& source,
                     std::initializer_list<std::pair<const char*, MallField QKB2CAddrListModel::*>> fields) {
    // Each pair joins a reply key to a pointer to a MallField member. Applying the pointer with .*
    // lets one list fill any subset of the record's fields.
    for (const auto& [key, field] : fields) {
        record.*field = MallField::forKey(source, key);
    }
}

using MallConsignee = QKB2CAddrListModel;

// Builds the default consignee of an order. The address fields come from defaultAddress, while the
// two fee totals are read from the reply's top level beside it.
std::vector<MallConsignee> defaultConsignee(const nlohmann::json& reply) {
    MallConsignee record;
    fillMallAddress(record, foundation::dictionaryForKey(reply, "defaultAddress"),
                    {{"address", &MallConsignee::address},
                     {"addressNo", &MallConsignee::addressNo},
                     {"cellphone", &MallConsignee::cellphone},
                     {"province", &MallConsignee::province},
                     {"provinceName", &MallConsignee::provinceName},
                     {"city", &MallConsignee::city},
                     {"cityName", &MallConsignee::cityName},
                     {"district", &MallConsignee::district},
                     {"districtName", &MallConsignee::districtName},
                     {"email", &MallConsignee::email},
                     {"realName", &MallConsignee::realName},
                     {"telephone", &MallConsignee::telephone},
                     {"zipcode", &MallConsignee::zipcode}});
    // A second pass over the reply itself: the fee totals sit outside defaultAddress.
    fillMallAddress(
        record, reply,
        {{"deliveryFeeTotal", &MallConsignee::deliveryFeeTotal}, {"feeTotal", &MallConsignee::feeTotal}});
    // The result always holds exactly one record, even when defaultAddress is missing.
    return {record};
}

// Builds the consignee after a revision, with every field, fee totals included, taken from
// orderAddress.
std::vector<MallConsignee> revisedConsignee(const nlohmann::json& reply) {
    const nlohmann::json& orderAddress = foundation::dictionaryForKey(reply, "orderAddress");
    MallConsignee record;
    // Two keys differ from the fields they fill: superDate goes to logisticsType and deliveryData
    // goes to deliveryDate. Keys are matched exactly as written here.
    fillMallAddress(record, orderAddress,
                    {{"superDate", &MallConsignee::logisticsType},
                     {"feeTotal", &MallConsignee::feeTotal},
                     {"deliveryFeeTotal", &MallConsignee::deliveryFeeTotal},
                     {"address", &MallConsignee::address},
                     {"realName", &MallConsignee::realName},
                     {"cellphone", &MallConsignee::cellphone},
                     {"provinceName", &MallConsignee::provinceName},
                     {"cityName", &MallConsignee::cityName},
                     {"districtName", &MallConsignee::districtName},
                     {"deliveryData", &MallConsignee::deliveryDate},
                     {"deliveryTime", &MallConsignee::deliveryTime}});
    // Delivery type "1" sends the goods to the consignee's own address; any other leaves it open.
    if (record.logisticsType.value() == "1") {
        // The whole address field is copied. For any other delivery type, deliveryAddress keeps
        // its default.
        record.deliveryAddress = record.address;
    }
    return {record};
}

// Builds the consignee shown while a pay way is chosen. It reads only the address, name, phone and
// area names of defaultAddress, with no codes or fees.
std::vector<MallConsignee> payWayConsignee(const nlohmann::json& reply) {
    MallConsignee record;
    fillMallAddress(record, foundation::dictionaryForKey(reply, "defaultAddress"),
                    {{"address", &MallConsignee::address},
                     {"realName", &MallConsignee::realName},
                     {"cellphone", &MallConsignee::cellphone},
                     {"provinceName", &MallConsignee::provinceName},
                     {"cityName", &MallConsignee::cityName},
                     {"districtName", &MallConsignee::districtName}});
    // Like the other builders, this always gives a list of one record.
    return {record};
}

}  // namespace

// isFresh is taken but not sent; the province row goes out with no parameters.
void RequestManager::requestShippingAddrProvinceCompletionWithisFresh(
    const Text& /*isFresh*/, MallRecordsErrorCompletion<QKB2CAddrModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestShippingAddrProvinceCompletionWithisFresh:completion:");
    // (records, error): the (records, error, reply) handler without its reply.
    MallRecordsErrorReplyCompletion<QKB2CAddrModel> withoutReply;
    // With no completion, withoutReply stays empty instead of wrapping an empty handler.
    if (completion) {
        withoutReply = [completion = std::move(completion)](const MallRecords<QKB2CAddrModel>& records,
                                                            const MallError& error, const nlohmann::json&) {
            completion(records, error);
        };
    }
    // Provinces are built with area type 1 through the row's records path.
    MallRequestFrame::send(httpClient(), row, {},
                           MallBuiltRecords::recordsErrorReply<QKB2CAddrModel>(row, mallAreaBuilder(row, 1),
                                                                               std::move(withoutReply)));
}

// isFresh and provinceNo are sent in that order. The cities get area type 2, and the handler also
// receives the reply.
void RequestManager::requestShippingAddrCityWithProvinceWithisFresh(
    const Text& isFresh, const Text& provinceNo, MallRecordsErrorReplyCompletion<QKB2CAddrModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestShippingAddrCityWithProvinceWithisFresh:provinceNo:completion:");
    MallRequestFrame::send(httpClient(), row, {isFresh, provinceNo},
                           MallBuiltRecords::recordsErrorReply<QKB2CAddrModel>(row, mallAreaBuilder(row, 2),
                                                                               std::move(completion)));
}

// The same as the city list, with cityNo as the second parameter and area type 3 for districts.
void RequestManager::requestShippingAddrDistrictWithCityNoWithisFresh(
    const Text& isFresh, const Text& cityNo, MallRecordsErrorReplyCompletion<QKB2CAddrModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestShippingAddrDistrictWithCityNoWithisFresh:cityNo:completion:");
    MallRequestFrame::send(httpClient(), row, {isFresh, cityNo},
                           MallBuiltRecords::recordsErrorReply<QKB2CAddrModel>(row, mallAreaBuilder(row, 3),
                                                                               std::move(completion)));
}

// isFresh is not sent. MallShapes builds QKB2CAddrListModel records from the row and passes the
// reply on with them.
void RequestManager::requestShippingAddrListCompletionWithisFresh(
    const Text& /*isFresh*/, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestShippingAddrListCompletionWithisFresh:completion:");
    MallRequestFrame::send(httpClient(), row, {},
                           MallShapes::recordsErrorReply<QKB2CAddrListModel>(row, std::move(completion)));
}

void RequestManager::requestAddNewShippingAddrWithRealName(
    const Text& realName, const Text& TelephoneNo, const Text& cellPhone, const Text& Email,
    const Text& provinceCode, const Text& provinceName, const Text& cityCode, const Text& cityName,
    const Text& districtCode, const Text& districtName, const Text& addressM, const Text& zipCodeM,
    MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    // This table key is the bare method name, without the colon-separated parts most other keys
    // carry. It must match the table's row exactly.
    const MallRequestRow& row = MallRequestTable::row("requestAddNewShippingAddrWithRealName");
    // The twelve texts are sent in the order of the signature.
    MallRequestFrame::send(httpClient(), row,
                           {realName, TelephoneNo, cellPhone, Email, provinceCode, provinceName, cityCode,
                            cityName, districtCode, districtName, addressM, zipCodeM},
                           MallShapes::recordsErrorReply<QKB2CAddrListModel>(row, std::move(completion)));
}

void RequestManager::requestReviseShippingAddrWithAddressNo(
    const Text& addressNo, const Text& isDefault, const Text& realName, const Text& TelephoneNo,
    const Text& cellPhone, const Text& Email, const Text& provinceCode, const Text& provinceName,
    const Text& cityCode, const Text& cityName, const Text& districtCode, const Text& districtName,
    const Text& addressM, const Text& zipCodeM,
    MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    // Also a bare key. In the parameters addressNo comes first and isDefault moves from second in
    // the signature to last, after the zip code.
    const MallRequestRow& row = MallRequestTable::row("requestReviseShippingAddrWithAddressNo");
    MallRequestFrame::send(httpClient(), row,
                           {addressNo, realName, TelephoneNo, cellPhone, Email, provinceCode, provinceName,
                            cityCode, cityName, districtCode, districtName, addressM, zipCodeM, isDefault},
                           MallShapes::recordsErrorReply<QKB2CAddrListModel>(row, std::move(completion)));
}

void RequestManager::requestSetDefaultAddrWithAddresNo(const Text& addressNo,
                                                       MallErrorReplyCompletion completion) {
    // errorReply reports only an error and the reply, with no records.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestSetDefaultAddrWithAddresNo:completion:"),
                           {addressNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestDeleteAddrWithAddresNo(const Text& addressNo,
                                                   MallErrorReplyCompletion completion) {
    // Same shape as setting the default address: the address number is the one parameter.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestDeleteAddrWithAddresNo:completion:"),
                           {addressNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestGetUserDefaultConsigAddresCompletionWith(
    const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestGetUserDefaultConsigAddresCompletionWith:completion:");
    // Uses defaultConsignee as the builder instead of a MallShapes parser, so the caller always
    // gets a list of one consignee.
    MallRequestFrame::send(
        httpClient(), row, {orderNo},
        MallBuiltRecords::recordsErrorReply<MallConsignee>(row, defaultConsignee, std::move(completion)));
}

void RequestManager::requestGetConsignerAddressAfterReviseWith(
    const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestGetConsignerAddressAfterReviseWith:completion:");
    // The same request frame, built with revisedConsignee, which also sets deliveryAddress for
    // delivery type 1.
    MallRequestFrame::send(
        httpClient(), row, {orderNo},
        MallBuiltRecords::recordsErrorReply<MallConsignee>(row, revisedConsignee, std::move(completion)));
}

void RequestManager::requestGetUserDefaultConsigAddresAtSelectPayWayWith(
    const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestGetUserDefaultConsigAddresAtSelectPayWayWith:completion:");
    // The same request frame, built with payWayConsignee, which reads only the names, phone and
    // address.
    MallRequestFrame::send(
        httpClient(), row, {orderNo},
        MallBuiltRecords::recordsErrorReply<MallConsignee>(row, payWayConsignee, std::move(completion)));
}

void RequestManager::requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion(
    MallRecordsErrorReplyCompletion<nlohmann::json> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion:");
    // The points' fields are the back end's: the list passes its dictionaries on unread.
    auto points = [](const nlohmann::json& reply) {
        const nlohmann::json& list = foundation::arrayForKey(reply, "addressList");
        // Each element of addressList is copied unread into the records, in reply order.
        return std::vector<nlohmann::json>(list.begin(), list.end());
    };
    MallRequestFrame::send(
        httpClient(), row, {},
        MallBuiltRecords::recordsErrorReply<nlohmann::json>(row, points, std::move(completion)));
}

void RequestManager::requestSaveOrderDeliveryAddressCompletion(MallReplyErrorCompletion /*completion*/) {}

}  // namespace vomo
