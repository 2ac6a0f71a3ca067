/*
 * Copies and archives goods records through one table of key and member-pointer pairs. Because of
 * that single table, copy, encode and decode handle the same twelve fields in the same order.
 * `copy` starts from `makePlain`, so a subclass that overrides `makePlain` gets copies of its own
 * class, carrying only these fields.
 */
#include "app/Mall/QKB2CGoodsBaseModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {

namespace {

/// The archived fields with their keys, in the order they are written.
struct ArchivedField {
    const char* key;
    // A member pointer lets one loop read or write the same field on any record.
    MallField QKB2CGoodsBaseModel::*field;
};

constexpr ArchivedField kArchivedFields[] = {
    {"GoodsName", &QKB2CGoodsBaseModel::goodsName},
    {"Summary", &QKB2CGoodsBaseModel::summary},
    {"GoodsNo", &QKB2CGoodsBaseModel::goodsNo},
    {"OriginalPrice", &QKB2CGoodsBaseModel::originalPrice},
    {"CurrentPrice", &QKB2CGoodsBaseModel::currentPrice},
    {"ImgURL", &QKB2CGoodsBaseModel::imgURL},
    {"Quantity", &QKB2CGoodsBaseModel::quantity},
    {"SaleTotalAmt", &QKB2CGoodsBaseModel::saleTotalAmt},
    {"Discount", &QKB2CGoodsBaseModel::discount},
    {"price", &QKB2CGoodsBaseModel::price},
    {"sellerName", &QKB2CGoodsBaseModel::sellerName},
    {"sellerNo", &QKB2CGoodsBaseModel::sellerNo},
};

}  // namespace

QKB2CGoodsBaseModel::~QKB2CGoodsBaseModel() = default;

// Subclasses override this so that `copy` keeps their class.
std::shared_ptr<QKB2CGoodsBaseModel> QKB2CGoodsBaseModel::makePlain() const {
    return std::make_shared<QKB2CGoodsBaseModel>();
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CGoodsBaseModel::copy() const {
    auto copied = makePlain();
    for (const ArchivedField& archived : kArchivedFields) {
        (*copied).*archived.field = this->*archived.field;
    }
    return copied;
}

void QKB2CGoodsBaseModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    for (const ArchivedField& archived : kArchivedFields) {
        coder.encodeObject((this->*archived.field).value(), archived.key);
    }
}

void QKB2CGoodsBaseModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    for (const ArchivedField& archived : kArchivedFields) {
        // Every table field is overwritten from the archive, whatever the record held before.
        this->*archived.field = MallField(coder.decodeObject(archived.key));
    }
}

}  // namespace vomo
