#pragma once

#include <cstddef>
#include <string>

namespace vomo::bench {

/// Back-end replies as the back end sends them (JSONP-wrapped "0(...)"), with the keys and the kinds of
/// value the app's records read, for the benchmarks of the request layer.
class ReplyPages {
  public:
    /// The served cities: about `bytes` bytes.
    static std::string cities(std::size_t bytes);
    /// A page of `count` goods records, each with every field a goods record reads (about 2 KB each).
    static std::string goods(std::size_t count);
    /// A member's `count` saved delivery addresses.
    static std::string addresses(std::size_t count);
    /// The JSON inside the wrapper of `reply`.
    static std::string unwrapped(const std::string& reply);
};

}  // namespace vomo::bench
