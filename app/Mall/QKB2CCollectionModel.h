#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/QKB2CGoodsModel.h"

namespace vomo {

/// One entry of the member's mall favourites. It reads none of the goods line's keys, only its own; its
/// archive and copy are the base record's (the entry's identifier takes no part in them).
class QKB2CCollectionModel : public QKB2CGoodsModel {
  public:
    /// `id`: what removing the entry names.
    MallField collectionID;

    /// Reads one favourite entry; its picture (`defaultPic`) goes to `imgURL` as given, with no base in
    /// front. Never fails.
    static std::shared_ptr<QKB2CCollectionModel> initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CCollectionModel collectionID=… goodsName=… goodsNo=… price=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CCollectionModel"; }

  protected:
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
