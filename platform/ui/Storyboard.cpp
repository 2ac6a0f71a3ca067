/*
 * Keeps every interface file in one process-wide map by name. registerStoryboard creates a file on
 * first use and returns the same object afterwards, while storyboardWithName only looks one up.
 * Each controller made through instantiate… or makeSegueDestination passes through adopt, which
 * records the file weakly, calls awakeFromNib and repeats for the controller's children. Segues
 * are keyed by source class and identifier, and an empty class serves as the fallback for every
 * screen.
 */
#include "platform/ui/Storyboard.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

namespace {

std::map<std::string, std::shared_ptr<Storyboard>>& storyboards() {
    // A function-local static is built on its first use, so registration does not depend on the
    // order of static initialisation.
    static std::map<std::string, std::shared_ptr<Storyboard>> all;
    return all;
}

}  // namespace

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
    auto it = storyboards().find(name);
    if (it == storyboards().end()) {
        foundation::logLine("Could not find a storyboard named '" + name + "'");
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<Storyboard> Storyboard::registerStoryboard(const std::string& name) {
    // operator[] inserts an empty entry for a new name, which is then filled, so repeated calls
    // keep earlier registrations.
    auto& file = storyboards()[name];
    if (!file)
        file = std::shared_ptr<Storyboard>(new Storyboard(name));
    return file;
}

void Storyboard::removeAll() {
    storyboards().clear();
}

std::vector<std::string> Storyboard::storyboardNames() {
    std::vector<std::string> names;
    // The map is ordered by name, so the names come back sorted.
    for (const auto& [name, file] : storyboards())
        names.push_back(name);
    return names;
}

std::vector<std::string> Storyboard::viewControllerIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& [identifier, factory] : identifiers_)
        identifiers.push_back(identifier);
    return identifiers;
}

std::vector<std::pair<std::string, std::string>> Storyboard::segueKeys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [key, segue] : segues_)
        keys.push_back(key);
    return keys;
}

void Storyboard::registerViewController(const std::string& identifier, Factory factory) {
    // Registering an identifier again replaces its factory.
    identifiers_[identifier] = std::move(factory);
}

void Storyboard::registerSegue(const std::string& identifier, SegueKind kind, Factory destination,
                               const std::string& sourceClass) {
    segues_[{sourceClass, identifier}] = SegueEntry{kind, std::move(destination)};
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    if (!initial_) {
        foundation::logLine("Storyboard '" + name_ + "' has no initial view controller");
        return nullptr;
    }
    auto controller = initial_(*this);
    if (controller)
        adopt(*controller);
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(
    const std::string& identifier) {
    auto it = identifiers_.find(identifier);
    // An identifier registered with an empty factory is treated like one never registered.
    if (it == identifiers_.end() || !it->second) {
        foundation::logLine("Storyboard '" + name_ + "' doesn't contain a view controller with identifier '" +
                            identifier + "'");
        return nullptr;
    }
    auto controller = it->second(*this);
    if (controller)
        adopt(*controller);
    return controller;
}

const Storyboard::SegueEntry* Storyboard::segueFor(const std::string& sourceClass,
                                                   const std::string& identifier) const {
    // A segue registered for the source class wins over the file-wide one of the same name.
    auto own = segues_.find({sourceClass, identifier});
    if (own != segues_.end())
        return &own->second;
    auto any = segues_.find({std::string(), identifier});
    return any != segues_.end() ? &any->second : nullptr;
}

std::shared_ptr<ViewController> Storyboard::makeSegueDestination(const SegueEntry& segue) {
    if (!segue.destination)
        return nullptr;
    std::shared_ptr<ViewController> destination = segue.destination(*this);
    if (!destination)
        return nullptr;
    // A destination that already is a navigation controller is used as it is rather than wrapped
    // again.
    if (segue.kind == SegueKind::ModalInNavigation &&
        !dynamic_cast<NavigationController*>(destination.get())) {
        destination = std::make_shared<NavigationController>(destination);
    }
    adopt(*destination);
    return destination;
}

void Storyboard::adopt(ViewController& controller) {
    // A controller already held by a live file is skipped, so awakeFromNib runs once and the file
    // it first recorded is kept.
    if (controller.storyboard_.lock())
        return;
    // weak_from_this works here because every file is owned by a shared_ptr in the registry.
    controller.storyboard_ = weak_from_this();
    // Copy: waking a controller may change its children.
    auto children = controller.childViewControllers();
    controller.awakeFromNib();
    for (auto& child : children)
        adopt(*child);
}

}  // namespace platform::ui
