#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ChatGoodsInfo.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class TableView;
class TextField;
class View;
}  // namespace platform::ui

namespace platform::services {

/// The chat screen the customer-service library hands out, laid out as a vendor's chat screen: a white
/// page under the navigation bar titled by `pageTitle`; below the bar the goods card when the goods info
/// asks for one (its app goods type is not "0"): "咨询商品" over the goods id (the item parameter is for
/// the shop's desk and does not show); then the conversation, the earlier messages the library opened it
/// with first; at the foot an input bar with a field and "发送", which moves up over the keyboard while it
/// is up.
///
/// No chat service answers here: a text the shopper sends (blank ones are not sent) shows as the shopper's
/// bubble and goes to `ChatService`'s record, so the next open of the same shop's chat shows it again. The
/// way out fits how the screen was opened: at the root of a navigation stack of its own (presented, as
/// `pushOrPresent` false tells callers to do) the bar's left item "关闭" dismisses that stack; pushed onto
/// the caller's stack, the bar's back button pops it. Either way the caller's screen comes back as it was
/// left.
///
/// The caller owns the screen (through its stack or its presentation); the library holds it weakly.
class ChatViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::TextFieldDelegate {
  public:
    std::string settingId;
    std::string pageTitle;
    std::string erpParam;
    ChatGoodsInfo goodsInfo;
    /// True: the caller pushes it onto its own stack; false: it is presented in a navigation stack of its
    /// own.
    bool pushOrPresent = false;

    /// `earlierMessages`: the conversation so far, oldest first, shown above what this visit sends.
    explicit ChatViewController(std::vector<std::string> earlierMessages = {});
    ~ChatViewController() override;

    /// Whether the goods card shows: the app goods type asks for one.
    bool showsGoodsCard() const;
    /// The conversation on this screen, oldest first: the earlier messages, then the ones sent here.
    const std::vector<std::string>& messages() const { return messages_; }
    /// What "发送" (and the return key) does: sends the field's text without its surrounding blanks,
    /// unless nothing is left, and empties the field. Returns whether a message went.
    bool sendInput();

    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    /// Puts the input bar's foot at `bottom` (the page's foot, or the keyboard's top) and the list
    /// between the card and the bar.
    void placeInputBar(double bottom);
    /// The bar's left item: "关闭" at the root of a stack of its own, else none (the back button shows).
    void updateWayOut();
    void scrollToLastMessage();

    std::shared_ptr<ui::View> goodsCard_;
    std::shared_ptr<ui::TableView> messageList_;
    std::shared_ptr<ui::View> inputBar_;
    std::shared_ptr<ui::TextField> inputField_;
    std::shared_ptr<ui::Button> sendButton_;
    std::vector<std::string> messages_;
    double listTop_ = 0;
    foundation::NotificationCenter::Token keyboardShows_;
    foundation::NotificationCenter::Token keyboardHides_;
};

}  // namespace platform::services
