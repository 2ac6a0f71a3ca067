#pragma once

#include <memory>
#include <string>

namespace platform::ui {

class ViewController;

/// A segue about to run, as `prepareForSegue` sees it: its name, the controller that performs it and the
/// destination the interface file made (a navigation controller for the segues that present one).
class StoryboardSegue {
  public:
    StoryboardSegue(std::string identifier, ViewController* source,
                    std::shared_ptr<ViewController> destination)
        : identifier_(std::move(identifier)), source_(source), destination_(std::move(destination)) {}

    const std::string& identifier() const { return identifier_; }
    /// Valid while the segue runs.
    ViewController* sourceViewController() const { return source_; }
    const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }

  private:
    std::string identifier_;
    ViewController* source_;
    std::shared_ptr<ViewController> destination_;
};

}  // namespace platform::ui
