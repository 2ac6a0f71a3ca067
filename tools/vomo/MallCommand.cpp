/*
 * Runs the driver's `mall` command. It looks up a named mall request and turns the KEY=VALUE words
 * into the request's arguments, in the order of its table row. It shows the method, address and
 * form the frame would send, then calls the request on the app's RequestManager and waits for its
 * completion to fill a shared MallPrintout. The dispatch table is built once from the entries here
 * and from the address, checkout and order tables. Each entry knows one method's parameters and
 * how to print its completion's arguments; some also print what a screen would draw from the
 * reply.
 */
#include "tools/vomo/MallCommand.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/QKB2CAddresDetailModel.h"
#include "app/Mall/QKB2CAddresProvinceModel.h"
#include "app/Mall/QKB2CAddresRegionModel.h"
#include "app/Mall/QKB2CClassifyModel.h"
#include "app/Mall/QKB2CCollectionModel.h"
#include "app/Mall/QKB2CCommentModel.h"
#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CHomeDataModel.h"
#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "app/Mall/QKB2CHomeFloorModel.h"
#include "app/Mall/QKB2CHomeRecommendModel.h"
#include "app/Mall/QKB2CRecommendGoodsModel.h"
#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "app/Mall/QKB2CShopCollectDetailModel.h"
#include "app/Mall/QKB2CShopCollectModel.h"
#include "app/Mall/QKB2CShopCollectSubModel.h"
#include "app/Mall/QKB2CShopHomeClassifyModel.h"
#include "app/Mall/QKB2CShopHomeDataModel.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlSyntax.h"
#include "tools/vomo/MallAddressCommands.h"
#include "tools/vomo/MallCheckoutCommands.h"
#include "tools/vomo/MallOrderCommands.h"
#include "tools/vomo/MallPrintout.h"
#include "tools/vomo/Settler.h"

namespace vomo::tools {

namespace {

/// A field's text for a printout ("(null)" when empty).
std::string mallFieldText(const MallField& field) {
    // Uses the field's own description, so every printout shows fields the same way.
    return field.description();
}

/// The category tree a shop screen would offer, one line per category, indented by its depth.
void printShopCategories(MallPrintout& out, const QKB2CShopHomeClassifyModel& category,
                         const std::string& indent) {
    // The category passed in is not printed, only what lies under it. Each level down adds two
    // spaces, so a child of a top category prints as "  category NAME NO".
    for (const auto& sub : category.subCategories) {
        out.lines.push_back(indent + "category " + mallFieldText(sub->catName) + " " +
                            mallFieldText(sub->catNo));
        printShopCategories(out, *sub, indent + "  ");
    }
}

/// How the driver calls each mall request and prints its completion's arguments, in the shape's order.
const std::map<std::string, MallSend>& mallRequests() {
    // Built on the first call and kept for the rest of the process; a static local's
    // initialisation runs only once, even when several threads call.
    static const std::map<std::string, MallSend> table = [] {
        std::map<std::string, MallSend> t;
        // Completion for requests whose reply comes before the error; it prints them in that
        // order.
        auto replyError = [](std::shared_ptr<MallPrintout> out) {
            return [out](const nlohmann::json& reply, const MallError& error) {
                out->reply("reply", reply);
                out->error(error);
                out->done = true;
            };
        };
        t["requestCheckVersionCompletion"] = [replyError](RequestManager& m, const auto&, auto out) {
            m.requestCheckVersionCompletion(replyError(out));
        };
        t["requestQKB2CCheckUserLoginCompletion"] = [replyError](RequestManager& m, const auto&, auto out) {
            m.requestQKB2CCheckUserLoginCompletion(replyError(out));
        };
        t["requestO2OWebLoginToB2cCompletion"] = [replyError](RequestManager& m, const auto&, auto out) {
            m.requestO2OWebLoginToB2cCompletion(replyError(out));
        };
        // The image path completion has no reply, so only records and error are printed.
        t["requestImagePathCompletion"] = [](RequestManager& m, const auto&, auto out) {
            m.requestImagePathCompletion(
                [out](const MallRecords<QKB2CRemoteServerSettingModel>& records, const MallError& error) {
                    out->records("records", records);
                    out->error(error);
                    out->done = true;
                });
        };
        t["requestGoodsDetailWithProductNo"] = [](RequestManager& m,
                                                  const std::vector<MallArgument>& arguments, auto out) {
            // std::get throws std::bad_variant_access when the first argument was built as a
            // number, and at throws when there is none.
            const auto& prodNo = std::get<std::optional<std::string>>(arguments.at(0));
            m.requestGoodsDetailWithProductNo(
                prodNo, [out](const MallRecords<std::shared_ptr<QKB2CGoodsDetailModel>>& records,
                              const MallError& error, const nlohmann::json& reply) {
                    out->records("records", records);
                    out->error(error);
                    out->reply("reply", reply);
                    // What a goods detail screen would offer: one line per option with its values.
                    if (!reply.is_null()) {
                        // The detail is rebuilt from the reply and its spec choices are made
                        // before they are read. A line reads like "spec NAME: V1 V2", and a value
                        // without text adds just a space.
                        auto detail = QKB2CGoodsDetailModel::initWithAttributes(reply);
                        detail->makeSpecChoices();
                        for (const std::string& name : detail->specNameArray) {
                            std::string line = "spec " + name + ":";
                            for (const auto& value : detail->nameSpecArrayDic[name])
                                line += " " + value->specValue.text().value_or("");
                            out->lines.push_back(line);
                        }
                    }
                    out->done = true;
                });
        };
        // The home page and a recommendation page, with the floors a screen would draw from them.
        t["requestQKB2CHomePageDataCompletion"] = [](RequestManager& m, const auto&, auto out) {
            m.requestQKB2CHomePageDataCompletion([out](const nlohmann::json& reply, const MallError& error) {
                out->reply("reply", reply);
                out->error(error);
                // Each floor of the home data gets one line from its description.
                if (!reply.is_null()) {
                    for (const auto& floor : QKB2CHomeDataModel::initWithAttributes(reply).floors)
                        out->lines.push_back("floor " + floor->description());
                }
                out->done = true;
            });
        };
        t["requestGuessYouLikeByPageNo"] = [](RequestManager& m, const std::vector<MallArgument>& arguments,
                                              auto out) {
            m.requestGuessYouLikeByPageNo(
                argNumber(arguments.at(0)), argNumber(arguments.at(1)),
                [out](const nlohmann::json& reply, const MallError& error) {
                    out->reply("reply", reply);
                    out->error(error);
                    // The recommendation page prints as a single line, the model's description.
                    if (!reply.is_null())
                        out->lines.push_back(
                            QKB2CHomeRecommendModel::initWithAttributes(reply)->description());
                    out->done = true;
                });
        };
        t["requestClassifyDataCompletion"] = [](RequestManager& m, const auto&, auto out) {
            m.requestClassifyDataCompletion(
                [out](const MallRecords<QKB2CClassifyModel>& records, const MallError& error) {
                    out->records("records", records);
                    // When there are records, each category's entries print with a two-space
                    // indent, showing their oprtCatName and oprtCatNo; a missing key gives an
                    // empty string. These lines come before the error.
                    if (records) {
                        for (const QKB2CClassifyModel& category : *records) {
                            for (const auto& dic : category.dicsArray)
                                out->lines.push_back("  " + dic.value("oprtCatName", std::string()) + " " +
                                                     dic.value("oprtCatNo", std::string()));
                        }
                    }
                    out->error(error);
                    out->done = true;
                });
        };
        using Items = MallRecords<std::shared_ptr<QKB2CSearchGoodsModel>>;
        t["requestGoodsCategoryWithClassifyNo"] = [](RequestManager& m,
                                                     const std::vector<MallArgument>& arguments, auto out) {
            m.requestGoodsCategoryWithClassifyNo(
                argText(arguments.at(0)), argNumber(arguments.at(1)),
                [out](const nlohmann::json& reply, const Items& records, const MallError& error) {
                    // This completion gets the reply first, then the records, then the error, and
                    // prints them in that order.
                    out->reply("reply", reply);
                    out->records("records", records);
                    out->error(error);
                    out->done = true;
                });
        };
        t["requestSearchGoodsWithKeyword"] = [](RequestManager& m, const std::vector<MallArgument>& arguments,
                                                auto out) {
            // Both searches print only records and error; their last row value is read as a whole
            // number.
            m.requestSearchGoodsWithKeyword(argText(arguments.at(0)), argNumber(arguments.at(1)),
                                            [out](const Items& records, const MallError& error) {
                                                out->records("records", records);
                                                out->error(error);
                                                out->done = true;
                                            });
        };
        t["requestSearchCommoByOrderCompletionWithQueryWord"] =
            [](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                m.requestSearchCommoByOrderCompletionWithQueryWord(
                    argText(arguments.at(0)), argText(arguments.at(1)), argNumber(arguments.at(2)),
                    [out](const Items& records, const MallError& error) {
                        out->records("records", records);
                        out->error(error);
                        out->done = true;
                    });
            };

        // Beside the goods detail: comments, their numbers, stock, recommendations and favourites.
        using Comments = MallRecords<QKB2CCommentModel>;
        // One generic printer serves every records-error-reply completion below; each entry wraps
        // it in a lambda with that method's concrete record type.
        auto recordsErrorReply = [](std::shared_ptr<MallPrintout> out) {
            return [out](const auto& records, const MallError& error, const nlohmann::json& reply) {
                out->records("records", records);
                out->error(error);
                out->reply("reply", reply);
                out->done = true;
            };
        };
        t["requestGoodsCommentsWithPageNo"] =
            [recordsErrorReply](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                // The method takes the page number (row value 2) first, then row values 0 and 1.
                m.requestGoodsCommentsWithPageNo(
                    argNumber(arguments.at(2)), argText(arguments.at(0)), argText(arguments.at(1)),
                    [print = recordsErrorReply(out)](const Comments& records, const MallError& error,
                                                     const nlohmann::json& reply) {
                        print(records, error, reply);
                    });
            };
        t["requestGoodsCommentsCountWithProNo"] = [recordsErrorReply](
                                                      RequestManager& m,
                                                      const std::vector<MallArgument>& arguments, auto out) {
            m.requestGoodsCommentsCountWithProNo(
                argText(arguments.at(0)), [print = recordsErrorReply(out)](
                                              const Comments& records, const MallError& error,
                                              const nlohmann::json& reply) { print(records, error, reply); });
        };
        t["requestStoreWithProductNo"] =
            [recordsErrorReply](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                // The stock, recommendation and favourite calls pass their row values in order.
                m.requestStoreWithProductNo(
                    argText(arguments.at(0)),
                    [print = recordsErrorReply(out)](
                        const MallRecords<std::shared_ptr<QKB2CGoodsModel>>& records, const MallError& error,
                        const nlohmann::json& reply) { print(records, error, reply); });
            };
        t["requestRecommendGoodsWithProductNo"] = [recordsErrorReply](
                                                      RequestManager& m,
                                                      const std::vector<MallArgument>& arguments, auto out) {
            m.requestRecommendGoodsWithProductNo(
                argText(arguments.at(0)),
                [print = recordsErrorReply(out)](
                    const MallRecords<std::shared_ptr<QKB2CRecommendGoodsModel>>& records,
                    const MallError& error, const nlohmann::json& reply) { print(records, error, reply); });
        };
        using Favourites = MallRecords<std::shared_ptr<QKB2CCollectionModel>>;
        t["requestMyCollectionWithpageNo"] =
            [recordsErrorReply](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                m.requestMyCollectionWithpageNo(
                    argNumber(arguments.at(0)),
                    [print = recordsErrorReply(out)](const Favourites& records, const MallError& error,
                                                     const nlohmann::json& reply) {
                        print(records, error, reply);
                    });
            };
        t["requestAddToCollectionWithProdNo"] =
            [recordsErrorReply](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                m.requestAddToCollectionWithProdNo(
                    argText(arguments.at(0)), argText(arguments.at(1)),
                    [print = recordsErrorReply(out)](const Favourites& records, const MallError& error,
                                                     const nlohmann::json& reply) {
                        print(records, error, reply);
                    });
            };
        t["requestCancelCollectionWithCollectionID"] =
            [recordsErrorReply](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                m.requestCancelCollectionWithCollectionID(
                    argText(arguments.at(0)),
                    [print = recordsErrorReply(out)](const Favourites& records, const MallError& error,
                                                     const nlohmann::json& reply) {
                        print(records, error, reply);
                    });
            };

        // A shop's home with what a shop screen would draw of it, its categories and its goods search.
        t["requestShopHomeWithShopId"] = [](RequestManager& m, const std::vector<MallArgument>& arguments,
                                            auto out) {
            // With a reply, this prints the shop's id, logo and background, then the counts of
            // banners and banner pictures. One line follows per banner, and one line per floor
            // listing its goods names, e.g. "floor NAME: A B".
            m.requestShopHomeWithShopId(
                argText(arguments.at(0)), [out](const nlohmann::json& reply, const MallError& error) {
                    out->reply("reply", reply);
                    out->error(error);
                    if (!reply.is_null()) {
                        const auto home = QKB2CShopHomeDataModel::initWithAttributes(reply);
                        out->lines.push_back("shop " + mallFieldText(home.shopId) + " logo " +
                                             mallFieldText(home.shopLogo) + " background " +
                                             mallFieldText(home.background));
                        out->lines.push_back("banners " + std::to_string(home.banners.size()) +
                                             ", pictures " + std::to_string(home.bannersURLarray.size()));
                        for (const auto& banner : home.banners)
                            out->lines.push_back("banner " + banner->description());
                        for (const auto& floor : home.floors) {
                            std::string line = "floor " + mallFieldText(floor.floorName) + ":";
                            for (const auto& cell : floor.goodsArray)
                                line += " " + mallFieldText(cell->productName);
                            out->lines.push_back(line);
                        }
                    }
                    out->done = true;
                });
        };
        t["requestShopHomeClassifyWithShopId"] = [](RequestManager& m,
                                                    const std::vector<MallArgument>& arguments, auto out) {
            m.requestShopHomeClassifyWithShopId(
                argText(arguments.at(0)), [out](const nlohmann::json& reply, const MallError& error) {
                    out->reply("reply", reply);
                    out->error(error);
                    // With a reply, the tree starts with no indent, so the top categories sit at
                    // the left margin.
                    if (!reply.is_null())
                        printShopCategories(*out, QKB2CShopHomeClassifyModel::initWithAttributes(reply), "");
                    out->done = true;
                });
        };
        t["requestShopHomeSearchCommoByOrderCompletionWithShopId"] =
            [](RequestManager& m, const std::vector<MallArgument>& arguments, auto out) {
                // Four text values and then two whole numbers, all in row order.
                m.requestShopHomeSearchCommoByOrderCompletionWithShopId(
                    argText(arguments.at(0)), argText(arguments.at(1)), argText(arguments.at(2)),
                    argText(arguments.at(3)), argNumber(arguments.at(4)), argNumber(arguments.at(5)),
                    [out](const Items& records, const MallError& error) {
                        out->records("records", records);
                        out->error(error);
                        out->done = true;
                    });
            };

        // The regions with their provinces, and a province's shops, as a shop list screen would show them.
        t["requestB2CGEOAreaCompletion"] = [](RequestManager& m, const auto&, auto out) {
            m.requestB2CGEOAreaCompletion([out](const nlohmann::json& reply, const MallError& error) {
                out->reply("reply", reply);
                out->error(error);
                if (!reply.is_null()) {
                    // One line per region with each province's name and code, e.g. "region NAME:
                    // P1 C1 P2 C2".
                    for (const auto& region : QKB2CAddresRegionModel::initWithAttributes(reply).geoRegions) {
                        std::string line = "region " + mallFieldText(region->geoRegionName) + ":";
                        for (const auto& province : region->provinces)
                            line += " " + mallFieldText(province->provinceName) + " " +
                                    mallFieldText(province->provinceCode);
                        out->lines.push_back(line);
                    }
                }
                out->done = true;
            });
        };
        t["requestB2CShopListWithProvinceCode"] = [](RequestManager& m,
                                                     const std::vector<MallArgument>& arguments, auto out) {
            // Two texts and then two numbers, in row order. The reply gives a province line, then
            // one line per shop with its location, product count and each product's name and
            // price.
            m.requestB2CShopListWithProvinceCode(
                argText(arguments.at(0)), argText(arguments.at(1)), argNumber(arguments.at(2)),
                argNumber(arguments.at(3)), [out](const nlohmann::json& reply, const MallError& error) {
                    out->reply("reply", reply);
                    out->error(error);
                    if (!reply.is_null()) {
                        const auto list = QKB2CShopCollectModel::initWithAttributes(reply);
                        out->lines.push_back("province " + mallFieldText(list.provinceCode) + " " +
                                             mallFieldText(list.provinceName));
                        for (const auto& shop : list.data) {
                            std::string line = "shop " + mallFieldText(shop->shopName) + " (" +
                                               mallFieldText(shop->locationStr) + ") products " +
                                               mallFieldText(shop->productNum) + ":";
                            for (const auto& product : shop->productList)
                                line += " " + mallFieldText(product->productName) + " " +
                                        mallFieldText(product->price);
                            out->lines.push_back(line);
                        }
                    }
                    out->done = true;
                });
        };
        // The other tables are added after this file's entries, and each add assigns through
        // operator[], so a name they share ends up with their entry.
        MallAddressCommands::add(t);
        MallCheckoutCommands::add(t);
        MallOrderCommands::add(t);
        return t;
    }();
    return table;
}

// A failed outcome with its message; run returns one before anything is sent.
CommandExecutor::Outcome refused(std::string message) {
    CommandExecutor::Outcome outcome;
    outcome.ok = false;
    outcome.message = std::move(message);
    return outcome;
}

/// "MALL/…" or "SSO/…": the address without the base it was formed on.
std::string shownAddress(const MallRequestRow& row, const std::string& url) {
    // If the address starts with the row's base, only the rest is kept; otherwise the whole
    // address is. The prefix is "SSO" for the sign-on host and "MALL/" otherwise, so with base B
    // the address B + "goods/list" shows as "MALL/goods/list", or as "SSOgoods/list" on the
    // sign-on host.
    const std::string base = MallRequestFrame::base(row);
    const std::string rest = url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
    return row.host == MallHost::SignOn ? "SSO" + rest : "MALL/" + rest;
}

}  // namespace

MallCommand::MallCommand() = default;

MallCommand::~MallCommand() = default;

std::string MallCommand::help() {
    return "  mall METHOD [KEY=VALUE ...]\n"
           "                          send a request of the mall module (METHOD: its method name; KEY: the\n"
           "                          query key or form field an argument fills; a key left out is an\n"
           "                          absent value) and print what was sent and what its completion got\n";
}

CommandExecutor::Outcome MallCommand::run(const Command& command, Settler& settler, double patienceSeconds) {
    // Cleared first, so that a refused command leaves an empty printout rather than the last one.
    printout_.clear();
    if (command.args.empty())
        return refused("usage: mall METHOD [KEY=VALUE ...]");
    const std::string& method = command.args[0];
    // The row is looked up by the full word, while the send entry uses the name before the first
    // ':'. So "NAME:X" calls NAME's entry together with the row of "NAME:X", if there is one.
    const MallRequestRow* row = MallRequestTable::find(method);
    const auto send = mallRequests().find(method.substr(0, method.find(':')));
    if (send == mallRequests().end()) {
        // The refusal lists every known name in the map's alphabetical order, separated by commas.
        std::string known;
        for (const auto& [name, unused] : mallRequests())
            known += (known.empty() ? "" : ", ") + name;
        return refused("no mall request \"" + method + "\" (known: " + known + ")");
    }

    std::map<std::string, std::string> given;
    for (std::size_t i = 1; i < command.args.size(); ++i) {
        const std::string& pair = command.args[i];
        const auto eq = pair.find('=');
        // A word without '=' or with an empty key is refused; "k=" gives an empty value, and a key
        // given twice keeps its last value.
        if (eq == std::string::npos || eq == 0)
            return refused("usage: mall METHOD [KEY=VALUE ...]: \"" + pair + "\" is not KEY=VALUE");
        given[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    // The manager is fetched once and kept for later mall commands.
    if (!manager_)
        manager_ = RequestManager::manager();
    // A request without a row sends nothing: it is called, and whatever it did shows once the app settles.
    if (row == nullptr) {
        // A request with no row takes no keys at all, so any key is refused. Its entry is called
        // with no arguments, and the app is settled before the printout is made.
        if (!given.empty())
            return refused("\"" + given.begin()->first + "\" is not a key of " + method);
        auto out = std::make_shared<MallPrintout>();
        send->second(*manager_, {}, out);
        settler.settle();
        // "no completion" is added when the entry's completion had not run by the time the app
        // settled.
        printout_ = "nothing sent\n" + (out->done ? std::string() : std::string("no completion\n"));
        CommandExecutor::Outcome outcome;
        outcome.message = printout_;
        return outcome;
    }
    std::vector<MallArgument> arguments;
    // Arguments are built in the row's key order, which is the order in which the entries read
    // them by index; fixed keys take no argument.
    for (const MallQueryKey& key : row->query) {
        if (key.kind == MallValue::Fixed)
            continue;
        const auto it = given.find(key.name);
        // A missing key becomes an empty text value, even for a number key.
        if (it == given.end()) {
            arguments.emplace_back(std::optional<std::string>());
            continue;
        }
        if (key.kind == MallValue::Number) {
            char* end = nullptr;
            // The whole text must be a base-ten number: "12" gives 12, while "" or "12x" is
            // refused.
            const long value = std::strtol(it->second.c_str(), &end, 10);
            if (it->second.empty() || *end != '\0')
                return refused(key.name + " takes a whole number, not \"" + it->second + "\"");
            arguments.emplace_back(value);
        } else {
            arguments.emplace_back(std::optional<std::string>(it->second));
        }
        // Each key that is used is taken out of `given`, so whatever remains after the loop are
        // keys the row does not have.
        given.erase(it);
    }
    // The first leftover key in alphabetical order is the one named.
    if (!given.empty())
        return refused("\"" + given.begin()->first + "\" is not a key of " + row->method);

    if (!manager_)
        manager_ = RequestManager::manager();
    // The request the frame forms from the row and the arguments is only shown here; the entry
    // below calls the manager on its own.
    const auto request = MallRequestFrame::request(*row, arguments);
    std::vector<std::string> lines;
    lines.push_back(request.method + " " + shownAddress(*row, request.url));
    // POST requests also show their form fields joined with '&' in the form's order, e.g. "form
    // a=1&b=2".
    if (request.method == "POST") {
        std::string form;
        for (const auto& [key, value] : request.form)
            form += (form.empty() ? "" : "&") + key + "=" + value;
        lines.push_back("form " + form);
    }
    // A form that lacks a value goes nowhere, as the frame has it.
    const bool lacksValue =
        row->valuesRequired && std::any_of(arguments.begin(), arguments.end(), [](const auto& a) {
            // Only text arguments count as missing; a number argument never does.
            return std::holds_alternative<std::optional<std::string>>(a) &&
                   !std::get<std::optional<std::string>>(a);
        });
    // "not sent" only marks the printout; the request entry is still called below.
    if (platform::net::UrlSyntax::checkForSending(request.url) || lacksValue)
        lines.push_back("not sent");

    auto out = std::make_shared<MallPrintout>();
    // waitFor below gives up after patienceSeconds, and the app is settled only when the
    // completion ran.
    send->second(*manager_, arguments, out);
    // Once the completion has run, the app settles (an alert it showed is up); a request still owed is
    // left to the manager.
    if (settler.waitFor([&out] { return out->done; }, patienceSeconds))
        settler.settle();
    // The completion's own lines follow the request lines, then "no completion" if it never ran.
    lines.insert(lines.end(), out->lines.begin(), out->lines.end());
    if (!out->done)
        lines.push_back("no completion");

    // Every line ends with a newline in the kept printout, which is also the outcome's message.
    for (const auto& line : lines)
        printout_ += line + "\n";
    CommandExecutor::Outcome outcome;
    outcome.message = printout_;
    return outcome;
}

}  // namespace vomo::tools
