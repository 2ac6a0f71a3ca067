#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vomo {

/// The goods search keywords kept on the phone ("GoodsSearchHistory.archive" of `AppCacheManager`), oldest
/// first, at most ten after a search. Every goods search screen reads and writes the same list.
///
/// Each change reads the stored list, changes it and writes it back, so a keyword one screen saved is not
/// dropped when another screen, which loaded the list earlier, saves its own. Keywords are compared as exact
/// texts (case and blanks count) and kept as typed. Class operations only, on the main thread.
class GoodsSearchHistory {
  public:
    GoodsSearchHistory() = delete;

    static constexpr std::size_t kMaxKeywords = 10;

    /// The stored list; empty when there is none.
    static std::vector<std::string> load();
    /// A searched keyword: a known one keeps its place; a new one is appended, the oldest dropped when ten
    /// are stored. The list is saved either way. Returns the list now stored.
    static std::vector<std::string> recordSearch(const std::string& keyword);
    /// A keyword picked from the history becomes the newest; the file is deleted and written again. A list of
    /// fewer than two keywords is left as it is. A keyword no longer stored is recorded as a search. Returns
    /// the list now stored.
    static std::vector<std::string> recordPick(const std::string& keyword);
    /// Deletes the stored list. Returns the list now stored (empty).
    static std::vector<std::string> clear();
};

}  // namespace vomo
