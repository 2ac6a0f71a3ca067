/*
 * Keeps view-file factories by name in one process-wide map and builds a file's views on load,
 * waking each tree before returning it; registering a name again replaces the earlier factory.
 */
#include "platform/ui/Nib.h"

#include <map>

#include "platform/foundation/Log.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

std::map<std::string, Nib::Factory>& nibFactories() {
    static std::map<std::string, Nib::Factory> all;
    return all;
}

// Depth first: every subview wakes before the view that holds it.
void wake(View& view) {
    // Copy: a view may rearrange its subviews as it wakes.
    auto subviews = view.subviews();
    for (auto& sub : subviews)
        wake(*sub);
    view.awakeFromNib();
}

}  // namespace

void Nib::registerNib(const std::string& name, Factory factory) {
    nibFactories()[name] = std::move(factory);
}

Nib::Objects Nib::loadNibNamed(const std::string& name) {
    auto it = nibFactories().find(name);
    // A name registered with an empty factory is treated like an unknown one: logged, with an
    // empty result.
    if (it == nibFactories().end() || !it->second) {
        foundation::logLine("Could not load NIB in bundle with name '" + name + "'");
        return {};
    }
    Objects objects = it->second();
    for (auto& object : objects) {
        if (object)
            wake(*object);
    }
    return objects;
}

void Nib::removeAll() {
    nibFactories().clear();
}

}  // namespace platform::ui
