// Measures what turning a reply into records costs against parsing its bytes: unwrap, parse, the forgiving
// reads and the mapping into records, for a page of 100 saved addresses and one of 100 goods, against
// nlohmann's parse of the same JSON, with simdjson's and RapidJSON's parse beside it for scale. The list
// screens read their replies through a view of the faster parser's document (`decodeDocument`); the other
// screens still get nlohmann's tree, measured beside it.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Location/SavedAddressList.h"
#include "app/Models/GoodsModel.h"
#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestRow.h"
#include "bench/support/FigureTable.h"
#include "bench/support/ReplyPages.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

#ifdef VOMO_BENCH_SIMDJSON
#include <simdjson.h>
#endif
#ifdef VOMO_BENCH_RAPIDJSON
#include <rapidjson/document.h>
#endif

namespace {

using vomo::bench::FigureTable;
using vomo::bench::ReplyPages;
namespace foundation = platform::foundation;

const std::string& addressPage() {
    static const std::string text = ReplyPages::addresses(100);
    return text;
}

const std::string& goodsPage() {
    static const std::string text = ReplyPages::goods(100);
    return text;
}

/// The reply as the request layer hands it to a screen's completion, which reads it by reference.
std::shared_ptr<const nlohmann::json> decoded(const std::optional<std::string>& page) {
    auto outcome = vomo::ReplyDecoder::decode(page, vomo::kNoMarker, "bench");
    return outcome.reply ? outcome.reply : std::make_shared<const nlohmann::json>();
}

void Addresses_Pipeline(benchmark::State& state) {
    const std::optional<std::string> page = addressPage();
    for (auto _ : state) {
        // As the address pickers and the address manager read it (SavedAddressList on the reply's view).
        auto outcome = vomo::ReplyDecoder::decodeDocument(page, vomo::kNoMarker, "bench");
        auto addresses = vomo::SavedAddressList::addressesInReply(outcome.reply());
        if (addresses.size() != 100) {
            state.SkipWithError("the page did not map");
            break;
        }
        benchmark::DoNotOptimize(addresses);
    }
}
BENCHMARK(Addresses_Pipeline);

void Addresses_TreePipeline(benchmark::State& state) {
    const std::optional<std::string> page = addressPage();
    for (auto _ : state) {
        auto reply = decoded(page);
        // As the address pickers read it (the address manager copies the list first: listInReply).
        auto addresses = vomo::SavedAddressList::addressesFromList(foundation::valueForKey(*reply, "obj"));
        if (addresses.size() != 100) {
            state.SkipWithError("the page did not map");
            break;
        }
        benchmark::DoNotOptimize(addresses);
    }
}
BENCHMARK(Addresses_TreePipeline);

void Goods_Pipeline(benchmark::State& state) {
    const std::optional<std::string> page = goodsPage();
    for (auto _ : state) {
        // As the shop's goods list reads a page (the rows of "obj" on the reply's view).
        auto outcome = vomo::ReplyDecoder::decodeDocument(page, vomo::kNoMarker, "bench");
        const auto rows =
            foundation::arrayForKey(foundation::dictionaryForKey(outcome.reply(), "obj"), "rows");
        auto goods = foundation::sharedObjectArrayWithKeyValuesArray<vomo::GoodsModel>(rows);
        if (goods.size() != 100) {
            state.SkipWithError("the page did not map");
            break;
        }
        benchmark::DoNotOptimize(goods);
    }
}
BENCHMARK(Goods_Pipeline);

void Goods_TreePipeline(benchmark::State& state) {
    const std::optional<std::string> page = goodsPage();
    for (auto _ : state) {
        auto reply = decoded(page);
        const auto& rows = foundation::arrayForKey(foundation::dictionaryForKey(*reply, "obj"), "rows");
        auto goods = foundation::sharedObjectArrayWithKeyValuesArray<vomo::GoodsModel>(rows);
        if (goods.size() != 100) {
            state.SkipWithError("the page did not map");
            break;
        }
        benchmark::DoNotOptimize(goods);
    }
}
BENCHMARK(Goods_TreePipeline);

void parseWithNlohmann(benchmark::State& state, const std::string& page) {
    const std::string json = ReplyPages::unwrapped(page);
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(json, nullptr, false);
        benchmark::DoNotOptimize(parsed);
    }
}

void Addresses_Nlohmann(benchmark::State& state) {
    parseWithNlohmann(state, addressPage());
}
BENCHMARK(Addresses_Nlohmann);

void Goods_Nlohmann(benchmark::State& state) {
    parseWithNlohmann(state, goodsPage());
}
BENCHMARK(Goods_Nlohmann);

#ifdef VOMO_BENCH_SIMDJSON
void parseWithSimdjson(benchmark::State& state, const std::string& page) {
    const simdjson::padded_string json(ReplyPages::unwrapped(page));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}

void Addresses_Simdjson(benchmark::State& state) {
    parseWithSimdjson(state, addressPage());
}
BENCHMARK(Addresses_Simdjson);

void Goods_Simdjson(benchmark::State& state) {
    parseWithSimdjson(state, goodsPage());
}
BENCHMARK(Goods_Simdjson);
#endif

#ifdef VOMO_BENCH_RAPIDJSON
void parseWithRapidjson(benchmark::State& state, const std::string& page) {
    const std::string json = ReplyPages::unwrapped(page);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(json.c_str(), json.size());
        if (document.HasParseError()) {
            state.SkipWithError("RapidJSON failed");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
}

void Addresses_Rapidjson(benchmark::State& state) {
    parseWithRapidjson(state, addressPage());
}
BENCHMARK(Addresses_Rapidjson);

void Goods_Rapidjson(benchmark::State& state) {
    parseWithRapidjson(state, goodsPage());
}
BENCHMARK(Goods_Rapidjson);
#endif

}  // namespace

int main(int argc, char** argv) {
    // No log output listens, as in a shopper's app; the log's own cost is measured with it on below.
    foundation::setLogOutput(nullptr);
    std::vector<vomo::bench::Figure> figures;
    for (const char* page : {"Addresses", "Goods"}) {
        const std::string name = page;
        const std::string label = name == "Addresses" ? "100 addresses" : "100 goods";
        figures.push_back({"reply pipeline speed, " + label + " / nlohmann's parse", "≥ 3",
                           [name](const vomo::bench::Repetition& r) {
                               return r.ratio(name + "_Nlohmann", name + "_Pipeline");
                           }});
        figures.push_back(
            {"reply pipeline on nlohmann's tree (other screens), " + label + " / nlohmann's parse", "≥ 0.8",
             [name](const vomo::bench::Repetition& r) {
                 return r.ratio(name + "_Nlohmann", name + "_TreePipeline");
             }});
        for (const char* other : {"Simdjson", "Rapidjson"}) {
            const std::string parser = other;
            figures.push_back({std::string(other == std::string("Simdjson") ? "simdjson" : "RapidJSON") +
                                   " parse speed, " + label + " / nlohmann's parse",
                               "", [name, parser](const vomo::bench::Repetition& r) {
                                   return r.ratio(name + "_Nlohmann", name + "_" + parser);
                               }});
        }
    }
    return FigureTable::runMain(argc, argv, std::move(figures));
}
