#pragma once

#include <memory>
#include <string>

#include "app/Mall/MallField.h"
#include "platform/foundation/Archivable.h"

namespace vomo {

class QKB2CGoodsDetailModel;

/// The common goods record of the mall: a bag of goods fields that every goods-like mall record extends.
/// Each field holds the reply's value as given (`MallField`). Records are shared (`std::shared_ptr`); two
/// records are the same record only when they are the same object.
///
/// The keyed archive and the copy keep twelve fields only: "GoodsName", "Summary", "GoodsNo",
/// "OriginalPrice", "CurrentPrice", "ImgURL", "Quantity", "SaleTotalAmt", "Discount", "price",
/// "sellerName" and "sellerNo"; everything else comes back empty. A subclass archives under its own class
/// name, so a record reads back as the class it was written as.
class QKB2CGoodsBaseModel : public platform::foundation::Archivable {
  public:
    QKB2CGoodsBaseModel() = default;
    ~QKB2CGoodsBaseModel() override;

    MallField imgURL;
    MallField prodImgURL;
    MallField defaultPic;
    /// Short description (a goods line puts the product name here).
    MallField summary;
    MallField goodsName;
    MallField goodsSubTitle;
    /// The product number that carts, orders and stock use.
    MallField goodsNo;
    /// The goods family a product belongs to.
    MallField commodityNo;
    MallField prodNo;
    MallField commoNo;
    MallField link;
    MallField categoryNo;
    bool isFavorite = false;
    MallField collectId;
    /// A free mark for the showing screen.
    long long tag = 0;
    MallField originalPrice;
    MallField currentPrice;
    MallField quantity;
    MallField saleTotalAmt;
    MallField discount;
    MallField sellCount;
    /// The detail record a goods line builds from its own dictionary; null on other records.
    std::shared_ptr<QKB2CGoodsDetailModel> goodsDetailModel;
    MallField commoName;
    MallField marketPrice;
    MallField sellPrice;
    /// HTML of the picture-and-text description.
    MallField tuwenHtmlStr;
    MallField commodityStateData;
    MallField weight;
    MallField price;
    MallField isFresh;
    /// The line is ticked for checkout.
    bool isSelected = false;
    bool isHideTick = false;
    MallField sellerName;
    MallField sellerNo;
    MallField couponsArray;
    MallField iconName;
    MallField mTitle;
    MallField aftersaleState;
    MallField aftersaleStateName;
    MallField afterSaleType;
    /// The reply's shop dictionary, whole.
    MallField shopInfo;
    MallField shopName;
    MallField shopId;
    MallField shopWebUrl;
    /// The product a option choice matched.
    MallField matchProdNo;
    MallField specText;
    /// The shop's customer-service chat setting.
    MallField xnSettingId;

    /// A new record of the same class holding copies of the archived fields only.
    virtual std::shared_ptr<QKB2CGoodsBaseModel> copy() const;

    std::string archiveClassName() const override { return "QKB2CGoodsBaseModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;

  protected:
    QKB2CGoodsBaseModel(const QKB2CGoodsBaseModel&) = default;
    QKB2CGoodsBaseModel& operator=(const QKB2CGoodsBaseModel&) = default;

    /// A plain record of the object's own class, every field empty.
    virtual std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const;
};

}  // namespace vomo
