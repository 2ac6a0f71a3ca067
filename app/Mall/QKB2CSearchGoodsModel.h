#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/QKB2CGoodsModel.h"

namespace vomo {

/// One item of a mall search, category or shop-search result. It reads none of the goods line's keys, and
/// archives and copies four fields of its own choosing: "GoodsName", "Summary", "GoodsNo" and "ImgURL".
class QKB2CSearchGoodsModel : public QKB2CGoodsModel {
  public:
    /// The item `attributes` describes: the name from `title`, else `productName`; the product number from
    /// `defProdNo`, else `prodNo`; the picture from `prodPicUrl`, else `imgUrl`, after the mall image base
    /// unless it is a whole address. Never fails.
    static std::shared_ptr<QKB2CSearchGoodsModel> initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CSearchGoodsModel goodsName=… goodsNo=… price=…>".
    std::string description() const;

    std::shared_ptr<QKB2CGoodsBaseModel> copy() const override;

    std::string archiveClassName() const override { return "QKB2CSearchGoodsModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;

  protected:
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
