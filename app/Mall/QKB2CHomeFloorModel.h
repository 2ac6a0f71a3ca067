#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/Mall/QKB2CGoodsBaseModel.h"

namespace vomo {

/// One floor of the mall home page: its title row's look, its "more" link (`moreJump`: `to` names the kind
/// of target, `params` its values) and its rows. A floor with sub-floors holds them (after a head row when
/// `headType` reads as 1) and has no style of its own; one without takes its style and cells from
/// `content`.
class QKB2CHomeFloorModel : public QKB2CGoodsBaseModel {
  public:
    QKB2CHomeFloorModel() = default;
    ~QKB2CHomeFloorModel() override;

    /// The client's own style for a floor's head row.
    static constexpr int kHeadRowStyle = 11;

    /// "banner" 1, "channel" 2, "hybrid" 3, "recommend" 4; anything else (or nothing) 0.
    static int floorTypeEnumFor(const MallField& floorType);
    /// The template's number by the mall's template table (not the digits of its name); 0 outside it.
    static int floorStyleEnumFor(const MallField& floorStyle);

    /// Reads one element of the home reply's `obj`.`floors`. Never fails.
    static std::shared_ptr<QKB2CHomeFloorModel> initWithAttributes(const nlohmann::json& attributes);

    MallField floorType;
    int floorTypeEnum = 0;
    MallField floorStyle;
    int floorStyleEnum = 0;
    MallField floorName;
    MallField floorNameColor;
    MallField headType;
    MallField marginBottom;
    MallField floorIcon;
    MallField floorTitleAlign;
    MallField moreIcon;
    MallField moreName;
    MallField moreNameColor;
    MallField moreJump;
    MallField to;
    MallField url;
    MallField productCategoryNo;
    MallField subFloorNum;
    /// The rows: sub-floors (`QKB2CHomeFloorSubFloorModel`) or cells (`QKB2CHomeFloorDetailModel`).
    std::vector<std::shared_ptr<QKB2CHomeFloorModel>> floorArray;
    /// Set on cells only.
    MallField keyWord;
    MallField promotionId;
    /// Not filled by any record here.
    MallField urlType;
    MallField content;

    /// One line: "<Class floorType=… floorStyleEnum=… floorName=… rows=N>".
    virtual std::string description() const;

  protected:
    virtual std::string className() const { return "QKB2CHomeFloorModel"; }
    /// Reads the `jump` of a cell: every target field is set, an absent key leaving it empty.
    void readJump(const nlohmann::json& jump);
};

}  // namespace vomo
