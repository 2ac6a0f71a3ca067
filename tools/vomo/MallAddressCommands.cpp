/*
 * Adds the address request entries to the mall command table, each keyed by its RequestManager
 * method name. Every entry turns the row's arguments into the method's parameters with argText. It
 * passes a completion that writes what it got into the shared MallPrintout and sets `done`, which
 * the mall command waits for.
 */
#include "tools/vomo/MallAddressCommands.h"

#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CAddrModel.h"
#include "app/Network/RequestManager.h"

namespace vomo::tools {

namespace {

using AddressArgs = std::vector<MallArgument>;

/// A (records, error, reply) completion that prints its three arguments.
template <typename Record>
MallRecordsErrorReplyCompletion<Record> printedRecordsErrorReply(std::shared_ptr<MallPrintout> out) {
    // Writes records, error and reply in the order the completion receives them; `done` is set
    // last, after everything is written.
    return [out](const MallRecords<Record>& records, const MallError& error, const nlohmann::json& reply) {
        out->records("records", records);
        out->error(error);
        out->reply("reply", reply);
        out->done = true;
    };
}

// The same, for requests whose completion carries no records.
MallErrorReplyCompletion printedErrorReply(std::shared_ptr<MallPrintout> out) {
    return [out](const MallError& error, const nlohmann::json& reply) {
        out->error(error);
        out->reply("reply", reply);
        out->done = true;
    };
}

}  // namespace

void MallAddressCommands::add(std::map<std::string, MallSend>& t) {
    using Addresses = QKB2CAddrListModel;
    // The province list takes no row arguments, and its first parameter is passed as nullopt. Its
    // completion has no reply, so only records and error are printed.
    t["requestShippingAddrProvinceCompletionWithisFresh"] = [](RequestManager& m, const AddressArgs&,
                                                               auto out) {
        m.requestShippingAddrProvinceCompletionWithisFresh(
            std::nullopt, [out](const MallRecords<QKB2CAddrModel>& records, const MallError& error) {
                out->records("records", records);
                out->error(error);
                out->done = true;
            });
    };
    t["requestShippingAddrCityWithProvinceWithisFresh"] = [](RequestManager& m, const AddressArgs& a,
                                                             auto out) {
        // a.at throws std::out_of_range when the row yields fewer arguments than the call reads,
        // here two.
        m.requestShippingAddrCityWithProvinceWithisFresh(argText(a.at(0)), argText(a.at(1)),
                                                         printedRecordsErrorReply<QKB2CAddrModel>(out));
    };
    t["requestShippingAddrDistrictWithCityNoWithisFresh"] = [](RequestManager& m, const AddressArgs& a,
                                                               auto out) {
        m.requestShippingAddrDistrictWithCityNoWithisFresh(argText(a.at(0)), argText(a.at(1)),
                                                           printedRecordsErrorReply<QKB2CAddrModel>(out));
    };
    t["requestShippingAddrListCompletionWithisFresh"] = [](RequestManager& m, const AddressArgs&, auto out) {
        m.requestShippingAddrListCompletionWithisFresh(std::nullopt,
                                                       printedRecordsErrorReply<Addresses>(out));
    };
    // The arguments come in the order of the row's keys, which is the order of the method's.
    t["requestAddNewShippingAddrWithRealName"] = [](RequestManager& m, const AddressArgs& a, auto out) {
        // Twelve row values pass straight through, index 0 to 11.
        m.requestAddNewShippingAddrWithRealName(
            argText(a.at(0)), argText(a.at(1)), argText(a.at(2)), argText(a.at(3)), argText(a.at(4)),
            argText(a.at(5)), argText(a.at(6)), argText(a.at(7)), argText(a.at(8)), argText(a.at(9)),
            argText(a.at(10)), argText(a.at(11)), printedRecordsErrorReply<Addresses>(out));
    };
    // The row sends the default flag last; the method takes it second.
    t["requestReviseShippingAddrWithAddressNo"] = [](RequestManager& m, const AddressArgs& a, auto out) {
        // Of the fourteen row values, index 13 moves to second place and indexes 1 to 12 follow
        // one step later, so the method's third parameter is row value 1.
        m.requestReviseShippingAddrWithAddressNo(
            argText(a.at(0)), argText(a.at(13)), argText(a.at(1)), argText(a.at(2)), argText(a.at(3)),
            argText(a.at(4)), argText(a.at(5)), argText(a.at(6)), argText(a.at(7)), argText(a.at(8)),
            argText(a.at(9)), argText(a.at(10)), argText(a.at(11)), argText(a.at(12)),
            printedRecordsErrorReply<Addresses>(out));
    };
    t["requestSetDefaultAddrWithAddresNo"] = [](RequestManager& m, const AddressArgs& a, auto out) {
        // Setting the default and deleting each take one address number and report only the error
        // and the reply.
        m.requestSetDefaultAddrWithAddresNo(argText(a.at(0)), printedErrorReply(out));
    };
    t["requestDeleteAddrWithAddresNo"] = [](RequestManager& m, const AddressArgs& a, auto out) {
        m.requestDeleteAddrWithAddresNo(argText(a.at(0)), printedErrorReply(out));
    };
    t["requestGetUserDefaultConsigAddresCompletionWith"] = [](RequestManager& m, const AddressArgs& a,
                                                              auto out) {
        // The three consignee address calls each take one value and print a list of addresses.
        m.requestGetUserDefaultConsigAddresCompletionWith(argText(a.at(0)),
                                                          printedRecordsErrorReply<Addresses>(out));
    };
    t["requestGetConsignerAddressAfterReviseWith"] = [](RequestManager& m, const AddressArgs& a, auto out) {
        m.requestGetConsignerAddressAfterReviseWith(argText(a.at(0)),
                                                    printedRecordsErrorReply<Addresses>(out));
    };
    t["requestGetUserDefaultConsigAddresAtSelectPayWayWith"] = [](RequestManager& m, const AddressArgs& a,
                                                                  auto out) {
        m.requestGetUserDefaultConsigAddresAtSelectPayWayWith(argText(a.at(0)),
                                                              printedRecordsErrorReply<Addresses>(out));
    };
    // The pick-up address call takes no argument and hands back raw JSON records.
    t["requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion"] = [](RequestManager& m, const AddressArgs&,
                                                                        auto out) {
        m.requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion(
            printedRecordsErrorReply<nlohmann::json>(out));
    };
    // Sends nothing and never calls back: the command prints "no completion".
    t["requestSaveOrderDeliveryAddressCompletion"] = [](RequestManager& m, const AddressArgs&, auto out) {
        // Should this completion run, it only sets `done` and prints nothing of its arguments.
        m.requestSaveOrderDeliveryAddressCompletion(
            [out](const nlohmann::json&, const MallError&) { out->done = true; });
    };
}

}  // namespace vomo::tools
