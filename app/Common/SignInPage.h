#pragma once

namespace vomo {

/// What the login page offers the screens that present it: which of its pages to open. The login page
/// (the top of "Fourth"/"signinvcNav") implements it, so a screen can open the login without knowing the
/// login page's class.
class SignInPage {
  public:
    virtual ~SignInPage() = default;
    /// 0 login, 1 password reset, 2 registration, 3 logout.
    virtual void setURLType(long type) = 0;
};

}  // namespace vomo
