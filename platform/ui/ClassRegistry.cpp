/*
 * Keeps one process-wide registry that maps a registered name to a factory and an optional
 * parameter setter, and maps each registered C++ type back to its name. Registration fills both
 * maps. `instantiate` looks up by name, and `setParameterForKey` goes from the controller's
 * dynamic type to its name and then to the setter. `classNameOf` falls back to the demangled type
 * name without namespaces when the type was never registered.
 */
#include "platform/ui/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

namespace {

// What one name is registered with; either function may be empty, and an empty setter means the
// class takes no parameter by key.
struct Entry {
    ClassRegistry::Factory factory;
    ClassRegistry::ParameterSetter parameter;
};

// Registering the same name again replaces its entry; registering a type under a new name repoints
// `names`, but the entry under the old name stays in `byName`.
struct Registry {
    std::map<std::string, Entry> byName;
    std::map<std::type_index, std::string> names;
};

// A function-local static is built on first call, so registration from other static initializers
// works whatever their order.
Registry& registry() {
    static Registry r;
    return r;
}

// For example, "app::screens::Grid<app::Item>" gives "Grid<app::Item>": the "::" inside the angle
// brackets is seen at depth 1 and does not move `start`.
std::string demangledTail(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw != nullptr) ? raw : type.name();
    // The demangled buffer comes from malloc, so it is released with free; free on null does
    // nothing when demangling failed.
    std::free(raw);
    // Drop namespaces, but not the "::" inside template arguments.
    std::size_t depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        if (name[i] == '>' && depth > 0)
            --depth;
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

void ClassRegistry::registerFactory(const std::string& name, const std::type_info& type, Factory factory,
                                    ParameterSetter parameter) {
    registry().byName[name] = Entry{std::move(factory), std::move(parameter)};
    registry().names[std::type_index(type)] = name;
}

std::shared_ptr<ViewController> ClassRegistry::instantiate(const std::string& name) {
    auto it = registry().byName.find(name);
    // An entry with an empty factory counts as unknown, just like a missing name.
    if (it == registry().byName.end() || !it->second.factory) {
        foundation::logLine("ClassRegistry: no class named " + name);
        return nullptr;
    }
    return it->second.factory();
}

bool ClassRegistry::setParameterForKey(ViewController& controller, const std::string& value) {
    // typeid on a reference to a polymorphic class gives the most-derived type, so an unregistered
    // subclass finds no name and gets false even when its base has a setter.
    auto name = registry().names.find(std::type_index(typeid(controller)));
    if (name == registry().names.end())
        return false;
    auto entry = registry().byName.find(name->second);
    if (entry == registry().byName.end() || !entry->second.parameter)
        return false;
    entry->second.parameter(controller, value);
    return true;
}

std::string ClassRegistry::classNameOf(const std::type_info& type) {
    auto it = registry().names.find(std::type_index(type));
    if (it != registry().names.end())
        return it->second;
    return demangledTail(type);
}

}  // namespace platform::ui
