#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;

/// The view files ("BottomBarView", "MyPickerView", "QKQKUMShareView"): each makes a list of top-level
/// views, of which the screens take the first. The files are described in code: the app's views register
/// a factory per file, which builds the views and connects their outlets; loading then wakes every view of
/// the file (`awakeFromNib`), inner views before the views that hold them.
class Nib {
  public:
    using Objects = std::vector<std::shared_ptr<View>>;
    using Factory = std::function<Objects()>;

    static void registerNib(const std::string& name, Factory factory);
    /// The top-level views of file `name`, new and awake; empty (logged) for an unknown file.
    static Objects loadNibNamed(const std::string& name);
    /// The first top-level view of file `name` when it is a `T`, else null.
    template <class T>
    static std::shared_ptr<T> firstObjectOfNib(const std::string& name) {
        auto objects = loadNibNamed(name);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    }
    /// Forgets every file (tests, between cases).
    static void removeAll();
};

}  // namespace platform::ui
