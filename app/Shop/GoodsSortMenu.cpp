/*
 * Gives the shop's sort menu its titles and the sort sent to the back end for each row; `titles()`
 * and `choiceAt()` keep the same row order.
 */
#include "app/Shop/GoodsSortMenu.h"

#include <array>

namespace vomo {

const std::vector<std::string>& GoodsSortMenu::titles() {
    static const std::vector<std::string> titles = {"默认排序", "按销量排序", "价格从高到低", "价格从低到高"};
    return titles;
}

std::optional<GoodsSortMenu::Choice> GoodsSortMenu::choiceAt(long row) {
    static constexpr std::array<Choice, 4> kChoices = {
        {{"default", nullptr}, {"saleNum", nullptr}, {"price", "desc"}, {"price", "asc"}}};
    // Negative rows, and rows from 4 up, give no choice.
    if (row < 0 || row >= static_cast<long>(kChoices.size())) {
        return std::nullopt;
    }
    return kChoices[static_cast<std::size_t>(row)];
}

}  // namespace vomo
