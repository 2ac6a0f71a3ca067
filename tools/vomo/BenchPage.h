#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/VomoCustomStepperDelegate.h"
#include "app/Common/VomoCustomToolbarDelegate.h"
#include "platform/ui/ViewController.h"

namespace vomo {
class QKB2CCustomStepper;
class QKB2CCustomToolbar;
class QKB2CRatingBar;
}  // namespace vomo

namespace vomo::tools {

/// The driver's bench (`bench NAME [ARGS]`): a plain page of the driver's own, titled NAME, holding one
/// control that no screen of the app shows, and under it one line for each message the control sent
/// its delegate (the page), oldest first. The page only lists: it changes no quantity, except that it ends
/// the typing once a typed quantity is confirmed, as an owner would. The rating bar has no delegate; the
/// page lists its rating after each tap or drag. The control is called by its class name (its
/// accessibility identifier). "返回" (the driver's `back`) closes the page.
class BenchPage : public platform::ui::ViewController,
                  public VomoCustomStepperDelegate,
                  public VomoCustomToolbarDelegate {
  public:
    /// Presents the page of `args` (NAME, then its arguments) over what the app shows. Nil when it is up,
    /// else why not (a usage line for a wrong NAME or arguments).
    static std::optional<std::string> present(const std::vector<std::string>& args);
    static const char* usage();

    ~BenchPage() override;

    /// The lines listed so far.
    const std::vector<std::string>& messages() const { return messages_; }

    void VomoCustomStepperBtnClick(platform::ui::Button& button,
                                   const platform::ui::TouchEvent& event) override;
    void VomoCustomStepperTFDoneClick(platform::ui::TextField& field) override;
    void VomoCustomStepperMoveView(bool moveUp, platform::ui::TextField& field) override;
    void VomoCustomToolbarBtnClickWithTag(platform::ui::Button& button, long toolbarType) override;

  protected:
    void viewDidLoad() override;

  private:
    explicit BenchPage(std::string name) : name_(std::move(name)) {}
    /// Puts the control on the page; returns it.
    std::shared_ptr<platform::ui::View> placeControl();
    void list(std::string line);

    std::string name_;
    /// The size "WIDTHxHEIGHT" of a rating bar, or nil for one from an interface file.
    std::optional<platform::ui::Size> barSize_;
    long toolbarType_ = 0;
    std::optional<std::string> amount_;

    std::shared_ptr<QKB2CCustomStepper> stepper_;
    std::shared_ptr<QKB2CRatingBar> ratingBar_;
    std::shared_ptr<QKB2CCustomToolbar> toolbar_;
    /// Holds a label per listed line, as many of the latest as fit.
    std::shared_ptr<platform::ui::View> log_;
    std::vector<std::string> messages_;
};

}  // namespace vomo::tools
