#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CGoodsBaseModel.h"
#include "app/Mall/QKB2CGoodsOptionDetailModel.h"

namespace vomo {

class QKB2CGoodsSpecModel;

/// The goods detail of one mall commodity, built from the goods detail reply (whose payload keys stand at
/// its top level) or from any goods line, without failing; it keeps the base record's archive and copy.
///
/// Option choice. `initWithAttributes` reads the products (`prodSpecInfo`) with their values, one
/// value record per product and name. A screen offers one choice per distinct name and value instead:
/// `makeSpecChoices` builds those records from `prodSpecInfo` (names in the order they first appear, into
/// `specNameArray`; each name's values in the order they first appear, into `nameSpecArrayDic`; the same
/// records by name and value in `nameValueSpecDic`) and fills each record's `matchSet` with the `prodNo` of
/// every product carrying that name and value, so that the products matching a whole selection are the
/// intersection of its sets. A value without a name or a value is offered nowhere, and a product without a
/// number matches nothing. The screen then asks `isSupport` and `isSelect` of each record it shows, passing
/// `selectedSpecDic`, and calls `addSelected` with the record the shopper picks.
class QKB2CGoodsDetailModel : public QKB2CGoodsBaseModel {
  public:
    /// Picture paths of the commodity, as the reply gives them.
    MallField picsArray;
    /// Height of the detail screen's option cell; the record leaves it 0.
    std::int32_t specCellHeight = 0;
    /// The commodity's products with their values, in reply order; never null elements.
    std::vector<std::shared_ptr<QKB2CGoodsSpecModel>> prodSpecInfo;
    /// The option names a screen offers (filled by `makeSpecChoices`).
    std::vector<std::string> specNameArray;
    /// Name to value text to the offered record (filled by `makeSpecChoices`).
    std::map<std::string, std::map<std::string, std::shared_ptr<QKB2CGoodsSpecDetailModel>>> nameValueSpecDic;
    /// Name to its offered records, in first-seen order (filled by `makeSpecChoices`).
    std::map<std::string, std::vector<std::shared_ptr<QKB2CGoodsSpecDetailModel>>> nameSpecArrayDic;
    /// The current selection: one value record per option name.
    MallSpecSelection selectedSpecDic;
    /// Text of the current selection, for a screen; the record sets none.
    std::optional<std::string> selectedSpecString;

    /// The detail `attributes` describes; a missing key leaves its field empty. Never fails.
    static std::shared_ptr<QKB2CGoodsDetailModel> initWithAttributes(const nlohmann::json& attributes);

    /// Builds the offered value records from `prodSpecInfo` as the class comment says, replacing any built
    /// before; the selection, whose records belonged to the old ones, starts empty again.
    void makeSpecChoices();

    /// Picks `value`: it replaces the value selected under its name. When the selection then leaves no
    /// product common to all its values, `value` stays as the only one. A record without a name has no place
    /// in the selection and changes nothing.
    void addSelected(std::shared_ptr<QKB2CGoodsSpecDetailModel> value);

    std::string archiveClassName() const override { return "QKB2CGoodsDetailModel"; }

  protected:
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
