#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

class ViewController;

/// A screen interface file ("Main", "First", "Second", "Third", "Fourth"): its initial controller, the
/// controllers it makes by identifier and its named segues. The files themselves are described in code:
/// the app's screens register what each file holds (`registerStoryboard`, then the setters), and the rest of
/// the app reads them by name as it would load a file.
///
/// Every controller a file makes (and every controller inside it, such as a navigation controller's root)
/// remembers the file, so that its segues can be performed, and hears `awakeFromNib` once.
///
/// The registry owns the files for the life of the process; controllers hold their file weakly.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
  public:
    /// Makes one controller of the file; it gets the file itself, so that a navigation controller can take
    /// its root from the same file without the file owning itself.
    using Factory = std::function<std::shared_ptr<ViewController>(Storyboard&)>;
    /// Push onto the performer's navigation stack; present modally; present modally inside a new
    /// navigation controller (the segue's destination is then that navigation controller).
    enum class SegueKind { Push, Modal, ModalInNavigation };
    struct SegueEntry {
        SegueKind kind = SegueKind::Push;
        Factory destination;
    };

    /// The file registered as `name`, or null (logged) when no screen described it.
    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);
    /// The file `name`, made empty on first use, for the app's screens to describe.
    static std::shared_ptr<Storyboard> registerStoryboard(const std::string& name);
    /// Forgets every file (tests, between cases).
    static void removeAll();
    /// The names of every file registered, in order.
    static std::vector<std::string> storyboardNames();

    const std::string& name() const { return name_; }
    void setInitialViewController(Factory factory) { initial_ = std::move(factory); }
    void registerViewController(const std::string& identifier, Factory factory);
    /// Registers segue `identifier`. With `sourceClass`, the segue belongs to the screens of that class
    /// only; without, to every screen of the file that has no segue of its own by that name.
    void registerSegue(const std::string& identifier, SegueKind kind, Factory destination,
                       const std::string& sourceClass = {});

    bool hasInitialViewController() const { return static_cast<bool>(initial_); }
    /// The identifiers of the controllers the file makes, in order.
    std::vector<std::string> viewControllerIdentifiers() const;
    /// Every segue registered, as (source class, identifier) in order; an empty source class stands for
    /// every screen of the file.
    std::vector<std::pair<std::string, std::string>> segueKeys() const;

    /// A new initial controller, or null (logged) when the file has none.
    std::shared_ptr<ViewController> instantiateInitialViewController();
    /// A new controller for `identifier`, or null (logged) when the file has none.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);

    /// The segue `identifier` as seen from a screen of class `sourceClass`, or null.
    const SegueEntry* segueFor(const std::string& sourceClass, const std::string& identifier) const;
    /// Makes the destination of `segue`, marked as made by this file.
    std::shared_ptr<ViewController> makeSegueDestination(const SegueEntry& segue);

  private:
    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    /// Marks `controller` and the controllers inside it as made by this file, waking each once.
    void adopt(ViewController& controller);

    std::string name_;
    Factory initial_;
    std::map<std::string, Factory> identifiers_;
    std::map<std::pair<std::string, std::string>, SegueEntry> segues_;
};

}  // namespace platform::ui
