#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vomo {

/// The sort column of a shop's goods drop-down menu (the shop home and a shop's goods list): its four
/// choices in menu order and what each asks the back end for.
class GoodsSortMenu {
  public:
    GoodsSortMenu() = delete;

    /// "默认排序", "按销量排序", "价格从高到低", "价格从低到高".
    static const std::vector<std::string>& titles();

    struct Choice {
        /// "default", "saleNum" or "price".
        const char* sortStr;
        /// "desc" or "asc" for the price choices; null for the others, which keep the order chosen before.
        const char* descOrAsc;
    };
    /// The choice of menu row `row`; none past the menu.
    static std::optional<Choice> choiceAt(long row);
};

}  // namespace vomo
