#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

class HomeGoodsHeaderCell3Delegate;

/// The shop home's activity header: how many promotion tags the shop has ("共%lu个活动", label 2002), one
/// row per tag (badge 3000 + i, words 8000 + i), and an arrow (2000) with a button over it (2001) that asks
/// the delegate, held weakly, to open or close the list. The shop home decides the row's height.
class HomeGoodsHeaderCell3 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "HomeGoodsHeaderCell3";
    static constexpr long kArrowTag = 2000;
    static constexpr long kButtonTag = 2001;
    static constexpr long kCountTag = 2002;

    explicit HomeGoodsHeaderCell3(std::string reuseIdentifier = kIdentifier);
    ~HomeGoodsHeaderCell3() override;

    /// The shop's promotion tags, each {"type", "words"}.
    const nlohmann::json& dataArray() const { return dataArray_; }
    /// Keeps the tags, writes the count and adds one row per tag.
    void setDataArray(nlohmann::json tags);
    std::weak_ptr<HomeGoodsHeaderCell3Delegate> delegate;
    /// The stored flag: the opposite of the value last given to `setExpand`.
    bool expand() const { return expand_; }
    /// Stores NOT `value` and turns the arrow up (by π) when `value` is true.
    void setExpand(bool value);

    void btnClick(platform::ui::Button& sender, const platform::ui::TouchEvent& event);
    /// Leaves only the fixed views.
    void prepareForReuse() override;
    void awakeFromNib() override;

    std::string className() const override { return "HomeGoodsHeaderCell3"; }

  private:
    void initViews();

    nlohmann::json dataArray_ = nlohmann::json::array();
    bool expand_ = false;
};

}  // namespace vomo
