#pragma once

#include <memory>

namespace platform::ui {

/// The base of everything that takes part in event handling: views, controllers, the window and the
/// application. It links to the next responder up the chain and tracks the one first responder of the
/// process (the object that receives typing; at most one at a time).
///
/// The first responder is remembered by a plain pointer that a responder clears when it is destroyed.
/// Changes of first responder bring the keyboard (Keyboard.h) up or down.
class Responder : public std::enable_shared_from_this<Responder> {
  public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    /// The next object up the chain: a view's owning controller, else its superview; null at the top.
    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    /// Whether the keyboard comes up while this object is first responder (text inputs).
    virtual bool showsKeyboard() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    /// Asks the current first responder to resign, then becomes first responder. Returns false (and
    /// changes nothing) when this object cannot become first responder or the current one refuses.
    virtual bool becomeFirstResponder();
    /// Gives up first responder status. Returns false when this object refuses to resign; returns true
    /// when it was not first responder.
    virtual bool resignFirstResponder();
    /// Gives up first responder status without asking (a forced end of editing).
    void forceResignFirstResponder();
    bool isFirstResponder() const { return current_ == this; }

    /// The process's current first responder, or null.
    static Responder* currentFirstResponder() { return current_; }

  protected:
    /// Called after this object became first responder.
    virtual void didBecomeFirstResponder() {}
    /// Called after this object stopped being first responder.
    virtual void didResignFirstResponder() {}

  private:
    static inline Responder* current_ = nullptr;
    // Set while the old first responder resigns in favour of a new one, so the keyboard stays up.
    static inline bool handingOver_ = false;
};

}  // namespace platform::ui
