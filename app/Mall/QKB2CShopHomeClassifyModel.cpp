/*
 * Reads a mall shop's category tree from a reply. initWithAttributes builds only the root and
 * gives it one first-level sub-model category per element of productCategories. Every category,
 * whether first-level or deeper, then fills itself through readCategory. readCategory reads its
 * name and number and builds a detail-model child for each subCategories element. Because each
 * child runs readCategory in turn, the tree goes as deep as the JSON nests it, with no fixed
 * limit.
 */
#include "app/Mall/QKB2CShopHomeClassifyModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CShopHomeClassifyDetailModel.h"
#include "app/Mall/QKB2CShopHomeClassifySubModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

QKB2CShopHomeClassifyModel::~QKB2CShopHomeClassifyModel() = default;

QKB2CShopHomeClassifyModel QKB2CShopHomeClassifyModel::initWithAttributes(const nlohmann::json& attributes) {
    // The root is returned by value, not shared. Its catName and catNo are never read, so only its
    // subCategories are filled.
    QKB2CShopHomeClassifyModel root;
    const nlohmann::json& obj = foundation::valueForKey(attributes, "obj");
    for (const nlohmann::json& element : foundation::arrayForKey(obj, "productCategories")) {
        root.subCategories.push_back(QKB2CShopHomeClassifySubModel::initWithAttributes(element));
    }
    return root;
}

void QKB2CShopHomeClassifyModel::readCategory(const nlohmann::json& attributes) {
    catName = MallField::forKey(attributes, "catName");
    catNo = MallField::forKey(attributes, "catNo");
    // Children are appended after any the object already holds. One call on a new object therefore
    // gives exactly the reply's order.
    for (const nlohmann::json& element : foundation::arrayForKey(attributes, "subCategories")) {
        subCategories.push_back(QKB2CShopHomeClassifyDetailModel::initWithAttributes(element));
    }
}

}  // namespace vomo
