#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears which button of the share panel was tapped: tag 10000 a WeChat friend, 10001 WeChat moments.
class QKQKUMShareViewDelegate {
  public:
    virtual ~QKQKUMShareViewDelegate() = default;
    virtual void QKQKUMShareViewBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
