/*
 * Keeps the goods search keywords by reading the stored list from `AppCacheManager` on every call,
 * changing that copy and writing it back. Each operation returns the list as it now stands.
 */
#include "app/Common/GoodsSearchHistory.h"

#include <algorithm>

#include "app/Models/AppCacheManager.h"

namespace vomo {

std::vector<std::string> GoodsSearchHistory::load() {
    return AppCacheManager::getGoodsSearchHistory().value_or(std::vector<std::string>{});
}

std::vector<std::string> GoodsSearchHistory::recordSearch(const std::string& keyword) {
    auto words = load();
    if (std::find(words.begin(), words.end(), keyword) == words.end()) {
        if (words.size() >= kMaxKeywords) {
            // Drops enough of the oldest keywords that the append leaves exactly ten. Ten stored
            // gives 10 - 10 + 1 = 1 dropped; twelve stored gives 3 dropped, then 9 + 1 = 10.
            words.erase(words.begin(), words.begin() + static_cast<long>(words.size() - kMaxKeywords + 1));
        }
        words.push_back(keyword);
    }
    // Written back even when the keyword was already known and the list is unchanged.
    AppCacheManager::cacheGoodsSearchHistoryTofile(words);
    return words;
}

std::vector<std::string> GoodsSearchHistory::recordPick(const std::string& keyword) {
    auto words = load();
    const auto found = std::find(words.begin(), words.end(), keyword);
    if (found == words.end()) {
        return recordSearch(keyword);
    }
    // With one keyword the picked one is already the newest, so nothing is written.
    if (words.size() < 2) {
        return words;
    }
    words.erase(found);
    words.push_back(keyword);
    // The file is deleted before the reordered list is written again.
    AppCacheManager::clearGoodsSearchHistory(AppCacheManager::kGoodsSearchHistoryFile);
    AppCacheManager::cacheGoodsSearchHistoryTofile(words);
    return words;
}

std::vector<std::string> GoodsSearchHistory::clear() {
    AppCacheManager::clearGoodsSearchHistory(AppCacheManager::kGoodsSearchHistoryFile);
    return load();
}

}  // namespace vomo
