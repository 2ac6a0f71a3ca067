#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vomo {

/// The keys of a product-category collection reply, as a record. The collection screens read the reply's
/// dictionaries directly; nothing makes this record.
class QKO2OShopCollectionModel {
  public:
    std::optional<std::string> productCategoryCollectNo;
    std::optional<std::string> productCategoryCollectTitle;
    std::optional<std::string> currentCategoryNo;
    std::optional<std::string> categoryName;
    std::optional<std::string> categoryNo;
    std::optional<std::string> shopId;
    std::optional<std::string> shopName;
    std::optional<std::string> productId;
    std::optional<std::string> productName;
    std::optional<std::string> imgUrl;
    nlohmann::json categoryList = nlohmann::json::array();
    nlohmann::json shopProductList = nlohmann::json::array();
    nlohmann::json productList = nlohmann::json::array();
    std::optional<double> price;
    std::optional<double> marketPrice;
    std::optional<double> stock;
    nlohmann::json tag = nlohmann::json::object();
};

}  // namespace vomo
