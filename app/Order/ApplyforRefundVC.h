#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Order/MyPickerView1Delegate.h"
#include "app/Order/RefundReasonTableViewCell2Delegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextViewDelegate.h"

namespace platform::ui {
class TableView;
class TapGestureRecognizer;
class TextView;
}  // namespace platform::ui

namespace vomo {

class MyPickerView1;

/// The form on which the shopper applies for a refund or a return of a whole order, opened by
/// "pushtoapplyrefund" from the order detail or the after-sales detail: the order number, the shop, a strip
/// of the goods, the number of goods lines and the order amount, a reason drop-down over a sliding picker,
/// a remark and a submit button.
///
/// Submitting sends one application; while the remark is being edited the keyboard is put away first and
/// the application goes when it has gone. The back end's answer is shown in an alert; after a success the
/// stack goes back to its second screen and the order list is told to reload ("RefreshMyOrderList").
/// The request is not cancelled when the screen goes: it holds the screen until it answers.
class ApplyforRefundVC : public BaseViewController,
                         public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate,
                         public platform::ui::AlertViewDelegate,
                         public platform::ui::TextViewDelegate,
                         public platform::ui::GestureRecognizerDelegate,
                         public RefundReasonTableViewCell2Delegate,
                         public MyPickerView1Delegate {
  public:
    static constexpr long kResultAlertTag = 9999;
    /// The picker's bottom below the screen's while hidden: its top 14 points stay inside the screen.
    static constexpr double kPickerHidden = 246;
    static constexpr double kPickerShown = 0;
    /// How far the form moves up while the remark is edited.
    static constexpr double kEditingOffset = -272;
    static constexpr double kFooterHeight = 70;
    static const std::vector<std::string>& builtInReasons();

    ~ApplyforRefundVC() override;

    // Inputs, set by the presenting screen.
    /// The whole order-detail reply.
    std::shared_ptr<nlohmann::json> dic;
    /// The order's after-sales reasons ("reasonCode", "reasonText"); null or empty when it has none.
    std::shared_ptr<nlohmann::json> afterSaleReasonArr;
    std::optional<std::string> outletName;

    // State.
    std::vector<GoodsModel> goodsArray;
    std::vector<std::string> reasonsArray;
    /// Reason text to code; only for the order's own reasons.
    std::optional<std::map<std::string, std::string>> reasonsCodeDic;
    std::optional<std::string> selectedReason;
    /// "¥" and the order amount in two decimals; empty when the reply has none.
    std::string feeTotal;
    /// The "code" of the last submit reply.
    std::string code;
    std::shared_ptr<MyPickerView1> mPickerView;
    platform::ui::LayoutConstraint bottomCons{kPickerHidden};
    bool textViewEditing = false;
    bool wantToApply = false;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapGesture;

    void initMypickerView();
    void initData();

    // Reason picker.
    void refundReasonTableViewCell2BtnClick(platform::ui::Responder* sender) override;
    void pickerView1CancelBtnClick(platform::ui::Responder* sender) override;

    // Remark editing.
    void textViewDidBeginEditing(platform::ui::TextView& textView) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void tapAction(platform::ui::GestureRecognizer& recognizer);
    bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                            platform::ui::View& touched) override;
    /// Moves the table to `y` from where it rests, over 0.3 seconds.
    void changeViewOriginY(long y);

    // Submitting.
    void commitApplyRefund(platform::ui::Responder* sender);
    void keyboardDidDisappear(const platform::foundation::Notification& notification);
    void requestApply();
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;
    /// The remark typed so far.
    std::string remarkText() const;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    const nlohmann::json& objValue(const char* key) const;
    /// Whether the reply handed in names the order and its goods, without which nothing can be applied for.
    bool hasOrder() const;
    void handleApplyReply(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    /// Moves the picker to `constant` over `duration` seconds.
    void movePicker(double constant, double duration);
    void layoutPicker();
    void endRemarkEditing();

    platform::foundation::NotificationCenter::Token keyboardObserver_;
    /// Where the table rests; the remark's editing moves it up from there.
    double tableTop_ = 0;
};

}  // namespace vomo
