#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace platform::ui {

class ViewController;

/// Makes controllers from their class names, as screens that name their pages by text need, and knows the
/// name of every registered class.
///
/// Setting "parameter" by key follows the platform's rule: the value is set only when the controller's own
/// class declares a "parameter" variable; a subclass of such a class declares none unless it is registered
/// with its own setter.
class ClassRegistry {
  public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;
    using ParameterSetter = std::function<void(ViewController&, const std::string&)>;

    /// Registers `T` under `name`, made by its default constructor. Pass `parameter` when the class itself
    /// declares the "parameter" variable.
    template <class T>
    static void registerClass(const std::string& name, ParameterSetter parameter = nullptr) {
        registerFactory(
            name, typeid(T), [] { return std::shared_ptr<ViewController>(std::make_shared<T>()); },
            std::move(parameter));
    }
    static void registerFactory(const std::string& name, const std::type_info& type, Factory factory,
                                ParameterSetter parameter);

    /// A new controller of the class registered as `name`, or null (logged) for an unknown name.
    static std::shared_ptr<ViewController> instantiate(const std::string& name);
    /// Sets "parameter" of `controller` by key. Returns false, setting nothing, when the controller's own
    /// class does not declare the variable.
    static bool setParameterForKey(ViewController& controller, const std::string& value);

    /// The registered name of `type`, else its C++ name without namespaces ("IndexVC").
    static std::string classNameOf(const std::type_info& type);
};

}  // namespace platform::ui
