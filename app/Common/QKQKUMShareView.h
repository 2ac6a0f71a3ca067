#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

namespace vomo {

class QKQKUMShareViewDelegate;

/// The small panel for sharing to WeChat: a button for a friend (tag 10000), one for moments (tag 10001)
/// and a picture. It only reports the tapped button; its owner shows and hides it, fills the picture and
/// posts. Made from the view file "QKQKUMShareView" (`registerNib`); the delegate is held weakly.
class QKQKUMShareView : public platform::ui::View {
  public:
    static constexpr const char* kNibName = "QKQKUMShareView";
    static constexpr long kFriendTag = 10000;
    static constexpr long kFriendCircleTag = 10001;

    /// Describes the view file "QKQKUMShareView" to the view registry.
    static void registerNib();

    QKQKUMShareView();
    ~QKQKUMShareView() override;

    std::shared_ptr<platform::ui::Button> shareFriendBtn;
    std::shared_ptr<platform::ui::Button> shareFriendCircleBtn;
    std::shared_ptr<platform::ui::ImageView> shareFriendImageView;
    std::weak_ptr<QKQKUMShareViewDelegate> delegate;

    void btnClick(platform::ui::Button& sender);

    /// The panel's drawing: rounds the buttons and connects their taps (once, however often it runs).
    void layoutSubviews() override;
    std::string className() const override { return "QKQKUMShareView"; }
};

}  // namespace vomo
