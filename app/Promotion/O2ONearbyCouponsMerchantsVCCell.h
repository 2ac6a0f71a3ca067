#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class IndexChannelChildModel;

/// One shop that accepts a coupon: its picture, its name and how far it is. No behaviour of its own.
class O2ONearbyCouponsMerchantsVCCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "O2ONearbyCouponsMerchantsVCCell";
    static constexpr double kRowHeight = 78;

    O2ONearbyCouponsMerchantsVCCell();

    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Label> mTitleLbl;
    std::shared_ptr<platform::ui::Label> distanceLbl;

    /// The shop's name, "%@m" of its distance ("m" alone without one) and its picture (placeholder
    /// "缓冲图片3" until it comes).
    void showShop(const IndexChannelChildModel& shop);

    std::string className() const override { return "O2ONearbyCouponsMerchantsVCCell"; }
};

}  // namespace vomo
