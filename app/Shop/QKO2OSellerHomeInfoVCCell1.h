#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class QKO2OSellerHomeInfoVCCell1Delegate;

/// The shop information page's promotion row: one line per tag, as the shop home lists them (badge
/// 3000 + i, words 8000 + i). A tag of any type but 0 can be tapped: a clear button over the whole width
/// (13000 + i) and an arrow at the right end; the tap goes to the delegate, held weakly, with the tag.
class QKO2OSellerHomeInfoVCCell1 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "QKO2OSellerHomeInfoVCCell1";
    static constexpr long kButtonTag = 13000;
    static constexpr double kLineHeight = 38;

    explicit QKO2OSellerHomeInfoVCCell1(std::string reuseIdentifier = kIdentifier);
    ~QKO2OSellerHomeInfoVCCell1() override;

    std::weak_ptr<QKO2OSellerHomeInfoVCCell1Delegate> delegate;

    const nlohmann::json& dataArray() const { return dataArray_; }
    /// Keeps the tags and lays out their lines (the lines of an earlier list go first).
    void setDataArray(nlohmann::json tags);
    void btnClick(platform::ui::Button& sender);
    /// Empties the content view.
    void prepareForReuse() override;

    std::string className() const override { return "QKO2OSellerHomeInfoVCCell1"; }

  private:
    void removeLines();

    nlohmann::json dataArray_ = nlohmann::json::array();
};

}  // namespace vomo
