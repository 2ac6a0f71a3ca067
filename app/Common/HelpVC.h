#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Storyboard;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The help page: eight frequently asked questions, each a title row whose tap slides its answer in or
/// out below it. Several answers may be open at once.
class HelpVC : public platform::ui::ViewController,
               public platform::ui::TableViewDataSource,
               public platform::ui::TableViewDelegate {
  public:
    static constexpr const char* kIdentifier = "HelpVC";
    static constexpr const char* kSegue = "pushHelpVC";

    /// The page as its interface file makes it (table and title row prototype in place).
    static std::shared_ptr<HelpVC> make();
    /// Adds the page to `file` under the identifier "HelpVC" and the push segue "pushHelpVC" that leads
    /// to it from the file's screens.
    static void registerIn(platform::ui::Storyboard& file);

    HelpVC() = default;
    ~HelpVC() override;

    std::shared_ptr<platform::ui::TableView> myTableView;
    std::vector<std::string> anticounterfeitSections;
    std::vector<std::vector<std::map<std::string, std::string>>> anticounterfeitData;
    /// Per question, "1" (closed) or "2" (answer shown).
    std::vector<std::string> rowscount;

    void createanticounterfeitData(const std::string& title, const std::string& detail);

    long numberOfSectionsInTableView(platform::ui::TableView&) override;
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    std::string detailOf(long section) const;
};

}  // namespace vomo
