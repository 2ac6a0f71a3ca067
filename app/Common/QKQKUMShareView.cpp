/*
 * Builds a fixed 280 by 300 sharing panel with a title, a picture and two tagged buttons. Taps
 * reach a weakly held delegate with the tapped button, whose tag tells the two apart.
 * `registerNib` registers a factory that yields one fresh panel under `kNibName`. `layoutSubviews`
 * rounds and connects the buttons, and the destructor disconnects them.
 */
#include "app/Common/QKQKUMShareView.h"

#include "app/Common/QKQKUMShareViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Image;
using platform::ui::Rect;

void QKQKUMShareView::registerNib() {
    platform::ui::Nib::registerNib(
        kNibName, [] { return platform::ui::Nib::Objects{std::make_shared<QKQKUMShareView>()}; });
}

QKQKUMShareView::QKQKUMShareView() : View(Rect(0, 0, 280, 300)) {
    auto title = platform::ui::Label::create(Rect(0, 15, 280, 20));
    title->setText("分享到");
    title->textAlignment = platform::ui::TextAlignment::Center;
    // The 150-point picture is centred: 65 + 150 + 65 = 280.
    shareFriendImageView = platform::ui::ImageView::create(Rect(65, 45, 150, 150));
    shareFriendImageView->setImage(Image::imageNamed("ic_share"));
    // The two 110-point buttons leave 20 points at each side and between them: 20 + 110 + 20 + 110
    // + 20 = 280.
    shareFriendBtn = Button::create(Button::ButtonType::Custom, Rect(20, 225, 110, 40));
    shareFriendBtn->tag = kFriendTag;
    shareFriendBtn->setTitle("微信好友", Control::Normal);
    shareFriendBtn->setBackgroundColor(Color::colorWithRGB255(26, 173, 25));
    shareFriendCircleBtn = Button::create(Button::ButtonType::Custom, Rect(150, 225, 110, 40));
    shareFriendCircleBtn->tag = kFriendCircleTag;
    shareFriendCircleBtn->setTitle("朋友圈", Control::Normal);
    shareFriendCircleBtn->setBackgroundColor(Color::colorWithRGB255(26, 173, 25));
    addSubview(title);
    addSubview(shareFriendImageView);
    addSubview(shareFriendBtn);
    addSubview(shareFriendCircleBtn);
}

QKQKUMShareView::~QKQKUMShareView() {
    // The tap handlers capture `this`, so they are removed before the panel goes.
    shareFriendBtn->removeTarget(this);
    shareFriendCircleBtn->removeTarget(this);
}

void QKQKUMShareView::layoutSubviews() {
    View::layoutSubviews();
    for (const auto& button : {shareFriendBtn, shareFriendCircleBtn}) {
        // Clipping to bounds lets the 4-point corner radius also round the green background.
        button->layer().masksToBounds = true;
        button->layer().cornerRadius = 4;
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
}

void QKQKUMShareView::btnClick(Button& sender) {
    if (auto target = delegate.lock()) {
        target->QKQKUMShareViewBtnClick(sender);
    }
}

}  // namespace vomo
