/*
 * Builds the request rows for the mall's address endpoints. Each row names a method selector and a
 * server path and states which query keys it sends, where its records sit in the reply and what to
 * log. mallAddressRow gives every row the same start, a Result test and the RecordsErrorReply
 * shape, and append overrides only what differs before copying the row onto the end of the
 * caller's vector. Rows go in a fixed order: area lists, the member's addresses, the set-default
 * and delete actions, then the order consignee lookups. append never clears or reads what the
 * vector already holds.
 */
#include "app/Mall/MallAddressRows.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vomo {

namespace {

/// The pairs of an address as the add and revise requests send them: the free texts escaped twice, the
/// numbers and codes as they are.
std::vector<MallQueryKey> mallAddressPairs() {
    // Five keys, the names and free texts, are marked EscapedTwice; the other seven keep
    // MallQueryKey's default kind.
    return {{.name = "realName", .kind = MallValue::EscapedTwice},
            {.name = "telephone"},
            {.name = "cellphone"},
            {.name = "email"},
            {.name = "province"},
            {.name = "provinceName", .kind = MallValue::EscapedTwice},
            {.name = "city"},
            {.name = "cityName", .kind = MallValue::EscapedTwice},
            {.name = "district"},
            {.name = "districtName", .kind = MallValue::EscapedTwice},
            {.name = "address", .kind = MallValue::EscapedTwice},
            {.name = "zipcode"}};
}

// Takes method and path by value and moves them into the row, so each caller passing a literal
// pays for one string construction.
MallRequestRow mallAddressRow(std::string method, std::string path) {
    MallRequestRow row;
    row.method = std::move(method);
    row.path = std::move(path);
    row.test = MallTest::Result;
    row.shape = MallShape::RecordsErrorReply;
    return row;
}

}  // namespace

void MallAddressRows::append(std::vector<MallRequestRow>& rows) {
    // The area lists. The province list takes a fresh-goods flag like the others but does not send it.
    {
        // This row alone switches to the RecordsError shape and sets a response log prefix; its
        // query stays empty.
        MallRequestRow row = mallAddressRow("requestShippingAddrProvinceCompletionWithisFresh:completion:",
                                            "mall/commonarea/mobileGetProvinces.ihtml?jsonpCallback=0");
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "provinces";
        row.listName = "provincesArray";
        row.shape = MallShape::RecordsError;
        row.logLabel = "requestShippingAddrProvinceCompletion";
        row.responseLogPrefix = "requestShippingAddrProvinceCompletion->urlStr->responseStr :";
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallAddressRow("requestShippingAddrCityWithProvinceWithisFresh:provinceNo:completion:",
                           "mall/commonarea/mobileGetCities.ihtml?jsonpCallback=0");
        // The city and district rows send the flag and the parent code under parentNo, and log the
        // URL, result and records together.
        row.query = {{.name = "isFresh"}, {.name = "parentNo"}};
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "cities";
        row.listName = "provincesArray";
        row.logLines = kMallLogUrl | kMallLogResult | kMallLogRecords;
        row.logLabel = "requestShippingAddrCityCompletion";
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallAddressRow("requestShippingAddrDistrictWithCityNoWithisFresh:cityNo:completion:",
                           "mall/commonarea/mobileGetDistricts.ihtml?jsonpCallback=0");
        row.query = {{.name = "isFresh"}, {.name = "parentNo"}};
        row.recordsFrom = MallRecordsFrom::Array;
        // Districts are read from an array under "districts" but, unlike cities, carry no log
        // label.
        row.recordsPath = "districts";
        row.listName = "provincesArray";
        row.logLines = kMallLogUrl | kMallLogResult | kMallLogRecords;
        rows.push_back(row);
    }

    // The member's addresses.
    {
        MallRequestRow row =
            mallAddressRow("requestShippingAddrListCompletionWithisFresh:completion:",
                           "mall/member/memberAddress/mobileMyAddress.ihtml?jsonpCallback=0");
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "memberAddressList";
        row.listName = "provincesArray";
        row.logLabel = "requestShippingAddrListCompletion";
        rows.push_back(row);
    }
    {
        MallRequestRow row = mallAddressRow(
            "requestAddNewShippingAddrWithRealName:TelephoneNo:cellPhone:Email:provinceCode:provinceName:"
            "cityCode:cityName:districtCode:districtName:addressM:zipCodeM:completion:",
            "mall/member/memberAddress/mobileSaveAddress.ihtml?jsonpCallback=0");
        // The add row sends all twelve address keys in mallAddressPairs' order. It reads its
        // single record from a dictionary under "memberAddress" rather than an array.
        row.query = mallAddressPairs();
        row.recordsFrom = MallRecordsFrom::Dictionary;
        row.recordsPath = "memberAddress";
        row.listName = "provincesArray";
        rows.push_back(row);
    }
    {
        MallRequestRow row = mallAddressRow(
            "requestReviseShippingAddrWithAddressNo:isDefault:realName:TelephoneNo:cellPhone:Email:"
            "provinceCode:provinceName:cityCode:cityName:districtCode:districtName:addressM:zipCodeM:"
            "completion:",
            "mall/member/memberAddress/mobileUpdateAddress.ihtml?jsonpCallback=0");
        // The revise row's query order is addressNo, then the twelve address keys, then isdefault
        // last, fourteen keys in all. Each key from the temporary list is moved in rather than
        // copied.
        row.query = {{.name = "addressNo"}};
        for (MallQueryKey& key : mallAddressPairs()) {
            row.query.push_back(std::move(key));
        }
        row.query.push_back({.name = "isdefault"});
        row.recordsFrom = MallRecordsFrom::Dictionary;
        row.recordsPath = "memberAddress";
        row.listName = "provincesArray";
        row.logLabel = "requestReviseShippingAddrWithRealName";
        rows.push_back(row);
    }
    for (const char* method :
         {"requestSetDefaultAddrWithAddresNo:completion:", "requestDeleteAddrWithAddresNo:completion:"}) {
        // The two rows differ only in path. A method starting with "requestSetDefault" gets the
        // set-default path, so "requestDeleteAddrWithAddresNo:completion:" gets mobileDelAddress.
        const bool setDefault = std::string_view(method).starts_with("requestSetDefault");
        MallRequestRow row = mallAddressRow(
            method, setDefault ? "mall/member/memberAddress/mobileSetDefaultAddress.ihtml?jsonpCallback=0"
                               : "mall/member/memberAddress/mobileDelAddress.ihtml?jsonpCallback=0");
        row.query = {{.name = "addressNo"}};
        // These actions switch to the ErrorReply shape with no records source, logging the URL,
        // the raw response and the result.
        row.shape = MallShape::ErrorReply;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }

    // The consignee of an order: one record each, built by hand from the reply (RequestManagerMallAddress).
    for (const auto& [method, path, label] : std::initializer_list<std::array<const char*, 3>>{
             {"requestGetUserDefaultConsigAddresCompletionWith:completion:",
              "mall/member/memberAddress/mobileDefaultAddress.ihtml?jsonpCallback=0",
              "requestGetUserDefaultConsigAddresCompletion"},
             {"requestGetConsignerAddressAfterReviseWith:completion:",
              "mall/order/trade/mobileGetSuperData.ihtml?jsonpCallback=0", ""},
             {"requestGetUserDefaultConsigAddresAtSelectPayWayWith:completion:",
              "mall/member/memberAddress/mobileDefaultAddressTwo.ihtml?jsonpCallback=0", ""},
         }) {
        // Each consignee row sends orderNo, keeps the RecordsErrorReply shape, leaves the records
        // source unset and names its list addrArray. The third column of its triple becomes the
        // log label.
        MallRequestRow row = mallAddressRow(method, path);
        row.query = {{.name = "orderNo"}};
        row.listName = "addrArray";
        row.logLabel = label;
        rows.push_back(row);
    }
    {
        // The pick-up address row sends no query and reads an array under "addressList" into
        // addrArray.
        MallRequestRow row = mallAddressRow("requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion:",
                                            "mall/order/trade/mobileGetClientAddress.ihtml?jsonpCallback=0");
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "addressList";
        row.listName = "addrArray";
        rows.push_back(row);
    }
}

}  // namespace vomo
