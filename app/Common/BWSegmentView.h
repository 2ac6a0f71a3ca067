#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace vomo {

class BWSegmentViewDataSource;
class BWSegmentViewDelegate;
class BWSegmentViewItem;

/// A row of equal tab buttons; the selected one has a red title. The delegate and the data source are
/// not owned; whoever sets them clears them before they go.
class BWSegmentView : public platform::ui::View {
  public:
    static std::shared_ptr<BWSegmentView> create(const platform::ui::Rect& frame);
    explicit BWSegmentView(const platform::ui::Rect& frame = {});

    const std::vector<std::string>& titles() const { return titles_; }
    /// Makes one item per title, each 1/n of the present width; items of an earlier call stay.
    void setTitles(std::vector<std::string> titles);
    /// Stored only.
    std::vector<std::string> imageNames;
    BWSegmentViewItem* selectedItem() const { return selectedItem_.lock().get(); }
    BWSegmentViewDelegate* delegate = nullptr;
    BWSegmentViewDataSource* dataSource = nullptr;

    void btnClick(BWSegmentViewItem& item);
    /// Does nothing.
    void setSelectedBtn(BWSegmentViewItem*) {}

    std::string className() const override { return "BWSegmentView"; }

  private:
    std::vector<std::string> titles_;
    std::weak_ptr<BWSegmentViewItem> selectedItem_;
};

}  // namespace vomo
