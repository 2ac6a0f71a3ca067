#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

class MerchantModel;
class QKO2OSellerHomeInfoVCCell2Delegate;

/// The shop information block, in rows of 40: the consult row (online 3000 and phone 3001 buttons, the
/// divider 3006), the address (3002), the service times (3003) and the business licence (button 3004, arrow
/// 3005). The consult row shows the channels the shop has (a chat setting id, a telephone; an absent and an
/// empty text alike mean none); without either the other rows move up by one. Taps of the three buttons go
/// to the delegate, held weakly, with the shop.
class QKO2OSellerHomeInfoVCCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "QKO2OSellerHomeInfoVCCell2";
    static constexpr long kOnlineConsultTag = 3000;
    static constexpr long kPhoneConsultTag = 3001;
    static constexpr long kAddressTag = 3002;
    static constexpr long kServiceTimeTag = 3003;
    static constexpr long kLicenceTag = 3004;
    static constexpr long kArrowTag = 3005;
    static constexpr long kDividerTag = 3006;
    static constexpr double kRowHeight = 40;

    explicit QKO2OSellerHomeInfoVCCell2(std::string reuseIdentifier = kIdentifier);
    ~QKO2OSellerHomeInfoVCCell2() override;

    std::weak_ptr<QKO2OSellerHomeInfoVCCell2Delegate> delegate;

    const std::shared_ptr<MerchantModel>& mModel() const { return mModel_; }
    /// Keeps the shop and lays the block out from it alone: nothing of an earlier shop stays.
    void setMModel(std::shared_ptr<MerchantModel> model);
    void btnClick(platform::ui::Button& sender);

    /// Whether `model` has a consult channel: the block then needs 160 points, else 120.
    static bool hasConsultChannel(const MerchantModel* model);
    /// "服务时间: " and the shop's opening periods: the first one alone while the list holds fewer than two,
    /// else every period of the list followed by a space; nothing after the colon without the first
    /// period's start and end. A missing time shows empty.
    static std::string serviceTimeText(const MerchantModel& model);

    std::string className() const override { return "QKO2OSellerHomeInfoVCCell2"; }

  private:
    platform::ui::View& part(long tag);

    std::shared_ptr<MerchantModel> mModel_;
};

}  // namespace vomo
