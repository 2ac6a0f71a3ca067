/*
 * Builds and runs the chat screen. `viewDidLoad` lays out the optional goods card, the message
 * list and the input bar, and listens for the keyboard; the screen is the list's data source and
 * delegate and the field's delegate. Sends go through `sendInput`, which grows `messages_`,
 * records the text with `ChatService` and inserts the new last row, so the list's row count
 * follows `messages_`. `placeInputBar` sizes the list from `listTop_`, which `viewDidLoad` sets.
 */
#include "platform/services/ChatViewController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Text.h"
#include "platform/services/ChatService.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetric.h"

namespace platform::services {

using ui::Color;
using ui::Font;
using ui::Rect;

namespace {

constexpr double kChatMargin = 10;
constexpr double kCardHeight = 64;
constexpr double kInputBarHeight = 50;
constexpr double kSendWidth = 64;
constexpr double kBubblePadding = 10;
constexpr double kBubbleGap = 6;
/// A bubble takes at most this share of the page's width.
constexpr double kBubbleWidthShare = 0.68;
constexpr const char* kBubbleCellIdentifier = "ChatBubbleCell";

Font bubbleFont() {
    return Font::systemFontOfSize(16);
}

/// The size of the text inside a bubble on a page `pageWidth` wide.
ui::Size bubbleTextSize(const std::string& text, double pageWidth) {
    // Text may fill the bubble's share of the page less padding on both sides: on a 375-wide page
    // that is 375 × 0.68 − 20 = 235. The floor of 1 keeps the width positive on a page too narrow
    // for the padding, such as 20 wide, which would give −6.4.
    const double widest = pageWidth * kBubbleWidthShare - 2 * kBubblePadding;
    return ui::TextMetric::sizeOfText(text, bubbleFont(), std::max(1.0, widest));
}

}  // namespace

ChatViewController::ChatViewController(std::vector<std::string> earlierMessages)
    : messages_(std::move(earlierMessages)) {}

// Clears the list's and field's links back to this screen so neither calls into it once it is
// gone. The field's delegate is cleared only while it still points here, so any other delegate
// stays in place.
ChatViewController::~ChatViewController() {
    if (messageList_) {
        messageList_->setDataSource(nullptr);
        messageList_->setDelegate(nullptr);
    }
    if (inputField_ && inputField_->delegate == this)
        inputField_->delegate = nullptr;
}

bool ChatViewController::showsGoodsCard() const {
    // An empty type counts as "0", so it shows no card.
    return !goodsInfo.appGoodsInfoType.empty() && goodsInfo.appGoodsInfoType != "0";
}

void ChatViewController::viewDidLoad() {
    setTitle(pageTitle);
    // The list and the bars are placed here, below the navigation bar.
    automaticallyAdjustsScrollViewInsets = false;
    ui::View& page = *view();
    page.setBackgroundColor(Color::whiteColor());
    const double width = page.bounds().width();
    // The list starts just below the status bar and navigation bar. With a card, it moves to the
    // card's foot plus half a margin.
    listTop_ = ui::Application::sharedApplication().statusBarFrame().height() + ui::NavigationBar::kHeight;

    if (showsGoodsCard()) {
        goodsCard_ =
            ui::View::create(Rect(kChatMargin, listTop_ + kChatMargin, width - 2 * kChatMargin, kCardHeight));
        goodsCard_->setBackgroundColor(Color::colorWithRGB255(245, 245, 245));
        goodsCard_->layer().cornerRadius = 6;
        goodsCard_->layer().borderWidth = 0.5;
        goodsCard_->layer().borderColor = Color::colorWithWhite(0.85);
        goodsCard_->accessibilityIdentifier = "ChatGoodsCard";
        const double inner = goodsCard_->bounds().width() - 2 * kChatMargin;
        // What the shopper asks about; the item parameter is the desk's routing and means nothing here.
        auto caption = ui::Label::create(Rect(kChatMargin, 10, inner, 22));
        caption->font = Font::systemFontOfSize(15);
        caption->textColor = Color::colorWithRGB255(51, 51, 51);
        caption->setText("咨询商品");
        goodsCard_->addSubview(caption);
        auto goods = ui::Label::create(Rect(kChatMargin, 34, inner, 20));
        goods->font = Font::systemFontOfSize(13);
        goods->textColor = Color::colorWithRGB255(102, 102, 102);
        goods->setText("商品编号：" + goodsInfo.goodsId);
        goodsCard_->addSubview(goods);
        page.addSubview(goodsCard_);
        // With `listTop_` at 64, the card spans 74 to 138, so the list starts at 143.
        listTop_ = goodsCard_->frame().maxY() + kChatMargin / 2;
    }

    // Made with zero height; `placeInputBar` gives it its real height once the bar's place is
    // known.
    messageList_ = ui::TableView::create(Rect(0, listTop_, width, 0));
    messageList_->separatorStyle = ui::TableView::SeparatorStyle::None;
    messageList_->allowsSelection = false;
    messageList_->setBackgroundColor(Color::whiteColor());
    messageList_->accessibilityIdentifier = "ChatMessages";
    messageList_->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return ui::TableViewCell::create(ui::TableViewCell::Style::Default, identifier);
        },
        kBubbleCellIdentifier);
    messageList_->setDataSource(this);
    messageList_->setDelegate(this);
    page.addSubview(messageList_);

    inputBar_ = ui::View::create(Rect(0, 0, width, kInputBarHeight));
    inputBar_->setBackgroundColor(Color::colorWithRGB255(245, 245, 245));
    inputBar_->accessibilityIdentifier = "ChatInputBar";
    auto line = ui::View::create(Rect(0, 0, width, 0.5));
    line->setBackgroundColor(Color::colorWithWhite(0.8));
    inputBar_->addSubview(line);
    // The field and button are 34 high, inset 8 from the bar's top and bottom. On a 375-wide page,
    // the field spans 10 to 291 and the button 301 to 365.
    const double fieldHeight = kInputBarHeight - 2 * 8;
    inputField_ =
        ui::TextField::create(Rect(kChatMargin, 8, width - 3 * kChatMargin - kSendWidth, fieldHeight));
    inputField_->borderStyle = ui::TextField::BorderStyle::RoundedRect;
    inputField_->setBackgroundColor(Color::whiteColor());
    inputField_->font = Font::systemFontOfSize(16);
    inputField_->placeholder = "请输入消息";
    inputField_->returnKeyType = ui::ReturnKeyType::Send;
    inputField_->delegate = this;
    inputBar_->addSubview(inputField_);
    sendButton_ = ui::Button::create(ui::Button::ButtonType::Custom,
                                     Rect(width - kChatMargin - kSendWidth, 8, kSendWidth, fieldHeight));
    sendButton_->setTitle("发送", ui::Control::Normal);
    sendButton_->setTitleColor(Color::whiteColor(), ui::Control::Normal);
    sendButton_->titleLabel().font = Font::systemFontOfSize(16);
    sendButton_->setBackgroundColor(Color::colorWithRGB255(47, 140, 240));
    sendButton_->layer().cornerRadius = 4;
    // The button and the return key both go through `sendInput`, so they treat blank input the
    // same way.
    sendButton_->addTarget(this, "sendBtnClick:", ui::Control::TouchUpInside,
                           [this](ui::Control&) { sendInput(); });
    inputBar_->addSubview(sendButton_);
    page.addSubview(inputBar_);
    // Runs after the list and bar are on the page, since it sets both frames from the page's
    // height.
    placeInputBar(page.bounds().height());
    // A reopened chat shows its latest messages, as the shopper left them.
    messageList_->reloadData();
    scrollToLastMessage();

    // The bar rides on the keyboard while the shopper types into it.
    auto& center = foundation::NotificationCenter::defaultCenter();
    const void* keyboard = &ui::Keyboard::shared();
    keyboardShows_ = center.addObserver(
        ui::Keyboard::WillShowNotification, keyboard, [this](const foundation::Notification&) {
            // Only this chat's own field moves the bar; a keyboard raised for another field leaves
            // the layout alone.
            if (!inputField_->isEditing())
                return;
            const Rect frame = ui::Keyboard::shared().frameEnd();
            // The keyboard's end frame is converted into the page's coordinates, and the y of its
            // origin is where the bar's foot goes.
            placeInputBar(view()->convertPointFromView(frame.origin, nullptr).y);
            scrollToLastMessage();
        });
    keyboardHides_ = center.addObserver(
        ui::Keyboard::WillHideNotification, keyboard,
        [this](const foundation::Notification&) { placeInputBar(view()->bounds().height()); });
}

void ChatViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    updateWayOut();
}

void ChatViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Ends editing as the screen leaves, so the keyboard does not stay up over the screen that
    // comes back.
    view()->endEditing(true);
}

void ChatViewController::updateWayOut() {
    auto* stack = navigationController();
    // The screen owns its stack only as that stack's first controller. Pushed onto a caller's
    // stack, or with no stack, it drops its left item, leaving the back button.
    const bool ownStack = stack != nullptr && !stack->viewControllers().empty() &&
                          stack->viewControllers().front().get() == this;
    if (!ownStack) {
        navigationItem().setLeftBarButtonItem(nullptr);
        return;
    }
    // An existing item is kept, so repeated appearances do not replace it.
    if (navigationItem().leftBarButtonItem())
        return;
    // The item belongs to this screen; it runs while the screen lives.
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::initWithTitle("关闭", ui::BarButtonItem::Style::Plain, [this](ui::BarButtonItem&) {
            // Holds a strong reference for the rest of the handler, since dismissing may release
            // the last hold on this screen.
            const auto keep = shared_from_this();
            view()->endEditing(true);
            dismissViewControllerAnimated(true);
        }));
}

void ChatViewController::placeInputBar(double bottom) {
    // The bar never rises above `listTop_`. On a 667-high page the bar sits at 617, and a list
    // starting at 143 gets 474. A keyboard top at 120 pins the bar at 143 and gives the list
    // height 0.
    const double barTop = std::max(listTop_, bottom - kInputBarHeight);
    Rect bar = inputBar_->frame();
    inputBar_->setFrame(Rect(bar.x(), barTop, bar.width(), kInputBarHeight));
    const Rect list = messageList_->frame();
    messageList_->setFrame(Rect(list.x(), listTop_, list.width(), std::max(0.0, barTop - listTop_)));
}

bool ChatViewController::sendInput() {
    if (!inputField_)
        return false;
    // Only surrounding blanks are trimmed. All-blank input is not sent and stays in the field.
    const std::string text = foundation::trimWhitespaceAndNewlines(inputField_->text());
    if (text.empty())
        return false;
    // `messages_` grows before the row is inserted, so the count the list asks for already
    // includes it: with 3 messages, the new one goes in at row 3.
    messages_.push_back(text);
    inputField_->setText("");
    ChatService::shared().recordSentMessage(settingId, text);
    const long row = static_cast<long>(messages_.size()) - 1;
    messageList_->insertRowsAtIndexPaths({ui::IndexPath{0, row}}, ui::TableView::RowAnimation::Bottom);
    scrollToLastMessage();
    return true;
}

void ChatViewController::scrollToLastMessage() {
    // There is nothing to scroll with no messages (the row would be −1), or before `viewDidLoad`
    // made the list.
    if (messages_.empty() || !messageList_)
        return;
    const long row = static_cast<long>(messages_.size()) - 1;
    messageList_->scrollToRowAtIndexPath(ui::IndexPath{0, row}, ui::TableView::ScrollPosition::Bottom, false);
}

long ChatViewController::numberOfRowsInSection(ui::TableView& /*tableView*/, long /*section*/) {
    return static_cast<long>(messages_.size());
}

std::shared_ptr<ui::TableViewCell> ChatViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kBubbleCellIdentifier, indexPath);
    // Rows out of range get the dequeued cell unchanged.
    if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<long>(messages_.size()))
        return cell;
    cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
    ui::View& content = cell->contentView();
    // A reused cell still holds an earlier bubble, so its content is emptied first.
    while (!content.subviews().empty())
        content.subviews().back()->removeFromSuperview();
    // The shopper's bubble, at the right.
    const std::string& text = messages_[static_cast<std::size_t>(indexPath.row)];
    const double width = tableView.bounds().width();
    const ui::Size textSize = bubbleTextSize(text, width);
    const double bubbleWidth = textSize.width + 2 * kBubblePadding;
    // Bubbles sit right-aligned, one margin from the edge, sized to the text plus padding: text
    // 100 × 19 gives a 120 × 39 bubble at y 6.
    auto bubble = ui::View::create(Rect(width - kChatMargin - bubbleWidth, kBubbleGap, bubbleWidth,
                                        textSize.height + 2 * kBubblePadding));
    bubble->setBackgroundColor(Color::colorWithRGB255(158, 234, 106));
    bubble->layer().cornerRadius = 6;
    bubble->accessibilityIdentifier = "ChatBubble";
    auto label = ui::Label::create(Rect(kBubblePadding, kBubblePadding, textSize.width, textSize.height));
    label->font = bubbleFont();
    label->textColor = Color::blackColor();
    label->numberOfLines = 0;
    label->setText(text);
    bubble->addSubview(label);
    content.addSubview(bubble);
    return cell;
}

double ChatViewController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(messages_.size()))
        return 0;
    const auto& text = messages_[static_cast<std::size_t>(indexPath.row)];
    // Matches the bubble built in `cellForRowAtIndexPath`: text height plus padding, plus a gap
    // above and below, so 19-high text gives 19 + 20 + 12 = 51.
    return bubbleTextSize(text, tableView.bounds().width()).height + 2 * kBubblePadding + 2 * kBubbleGap;
}

bool ChatViewController::textFieldShouldReturn(ui::TextField& /*textField*/) {
    // Returns false whether or not a message went.
    sendInput();
    return false;
}

}  // namespace platform::services
