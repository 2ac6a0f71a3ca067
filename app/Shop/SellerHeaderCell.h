#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class SellerHeaderCellDelegate;

/// The shop home's header row: the shop's logo, name, opening times and monthly sales, and the two
/// consult buttons, which report to the delegate (held weakly) once the row has been woken as from the
/// interface file. The shop home fills the views.
class SellerHeaderCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "SellerHeaderCell";
    static constexpr long kOnlineConsultTag = 10000;
    static constexpr long kTelephoneConsultTag = 10001;

    explicit SellerHeaderCell(std::string reuseIdentifier = kReuseIdentifier);
    ~SellerHeaderCell() override;

    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Label> sellerName;
    std::shared_ptr<platform::ui::Label> serviceTime;
    std::shared_ptr<platform::ui::Label> salesVolumeOfMonthLab;
    std::shared_ptr<platform::ui::Button> allGoodsBtn;
    std::shared_ptr<platform::ui::Button> onlineAdviceBtn;
    std::shared_ptr<platform::ui::Button> telephoneAdviceBtn;
    std::shared_ptr<platform::ui::ImageView> btn1Img;
    std::shared_ptr<platform::ui::ImageView> btn2Img;
    std::weak_ptr<SellerHeaderCellDelegate> delegate;

    /// Tags the consult buttons and sends their taps to `btnClick`.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "SellerHeaderCell"; }
};

}  // namespace vomo
