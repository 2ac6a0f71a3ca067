#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/foundation/JsonView.h"

namespace platform::foundation {

/// A parsed reply that owns what its views look at: either a document of the faster parser (simdjson's
/// DOM) or an `nlohmann::json` tree. The faster parser refuses more than nlohmann does (numbers beyond
/// 64 bits or a double, a byte-order mark, text after a NUL); what it takes, nlohmann takes too and reads
/// the same, so a caller that falls back to nlohmann's parse on refusal gets today's outcome either way.
///
/// Parsers and their buffers are reused: a document hands its parser back for the next one when it goes
/// (per thread).
class JsonDocument {
  public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    /// Parses `json` with the faster parser, refusing containers nested deeper than `maxDepth`. False (the
    /// document left empty) on anything it refuses.
    bool parse(std::string_view json, std::size_t maxDepth);
    /// Makes the document nlohmann's tree.
    void adopt(nlohmann::json tree);

    /// The top-level value; absent for an empty document.
    JsonView root() const;

  private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;
    std::unique_ptr<nlohmann::json> tree_;
};

}  // namespace platform::foundation
