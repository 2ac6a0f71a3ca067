#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/backend/BackendReply.h"

namespace vomo::tools {

/// A reply's body compressed as its client accepts: Brotli, else gzip. Text compresses (pages, JSONP, JSON,
/// SVG); pictures are compressed already and go as they are.
class ReplyCompression {
  public:
    enum class Encoding { None, Gzip, Brotli };

    /// The encoding for a reply of `contentType` to a client that sent `acceptEncoding`: Brotli when it
    /// accepts it, else gzip, else none; a coding it gives the weight 0 ("gzip;q=0") it does not accept.
    static Encoding choose(std::string_view acceptEncoding, std::string_view contentType);
    /// `body` compressed; none when the compressor fails.
    static std::optional<std::string> compress(std::string_view body, Encoding encoding);
    /// Compresses `reply` as `choose` says, with its Content-Encoding; a reply that can differ by the
    /// client's Accept-Encoding says so (Vary).
    static void apply(BackendReply& reply, std::string_view acceptEncoding);

    /// Brotli's middle quality: close to its best for a page at a small part of the best's time (the best,
    /// 11, took 0.2 s for a page of 200 KB).
    static constexpr int kBrotliQuality = 5;
};

}  // namespace vomo::tools
