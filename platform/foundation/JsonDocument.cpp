#include "platform/foundation/JsonDocument.h"

#include <simdjson.h>
#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::foundation {

namespace {

using Parser = simdjson::dom::parser;

/// Set when the thread's idle parsers are gone (a document a static keeps may outlive them); trivially
/// destructible, so it can still be read then.
thread_local bool idleJsonParsersGone = false;

struct IdleJsonParsers {
    std::vector<std::unique_ptr<Parser>> parsers;
    ~IdleJsonParsers() { idleJsonParsersGone = true; }
};

/// Parsers set free by documents that went, kept with their buffers for the next replies of the thread.
std::vector<std::unique_ptr<Parser>>& idleJsonParsers() {
    thread_local IdleJsonParsers idle;
    return idle.parsers;
}

constexpr std::size_t kIdleJsonParsersKept = 4;

}  // namespace

struct JsonDocument::Parsed {
    std::unique_ptr<Parser> parser;
    simdjson::dom::element root;

    ~Parsed() {
        if (!parser || idleJsonParsersGone) {
            return;
        }
        auto& idle = idleJsonParsers();
        if (idle.size() < kIdleJsonParsersKept) {
            idle.push_back(std::move(parser));
        }
    }
};

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;

bool JsonDocument::parse(std::string_view json, std::size_t maxDepth) {
    tree_.reset();
    parsed_.reset();
    auto parsed = std::make_unique<Parsed>();
    auto& idle = idleJsonParsers();
    if (idleJsonParsersGone || idle.empty()) {
        parsed->parser = std::make_unique<Parser>();
    } else {
        parsed->parser = std::move(idle.back());
        idle.pop_back();
    }
    Parser& parser = *parsed->parser;
    if (parser.max_depth() != maxDepth || parser.capacity() < json.size()) {
        if (parser.allocate(std::max(json.size(), parser.capacity()), maxDepth) != simdjson::SUCCESS) {
            return false;
        }
    }
    // The parser copies the text into its own padded buffer, which it keeps for the next reply.
    if (parser.parse(json.data(), json.size(), true).get(parsed->root) != simdjson::SUCCESS) {
        return false;
    }
    parsed_ = std::move(parsed);
    return true;
}

void JsonDocument::adopt(nlohmann::json tree) {
    parsed_.reset();
    tree_ = std::make_unique<nlohmann::json>(std::move(tree));
}

JsonView JsonDocument::root() const {
    if (tree_) {
        return JsonView::of(*tree_);
    }
    JsonView view;
    if (parsed_) {
        view.source_ = JsonView::Source::Document;
        std::memcpy(view.element_, static_cast<const void*>(&parsed_->root), sizeof(parsed_->root));
    }
    return view;
}

}  // namespace platform::foundation
