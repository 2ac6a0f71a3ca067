#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

/// One item of a collection. Content goes into `contentView`. The collection owns the cells it shows
/// and those waiting for reuse; `prepareForReuse` runs each time a cell is handed out again.
class CollectionViewCell : public View {
  public:
    static std::shared_ptr<CollectionViewCell> create(std::string reuseIdentifier);
    explicit CollectionViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    View& contentView() { return *contentView_; }
    std::shared_ptr<View> backgroundView;
    std::shared_ptr<View> selectedBackgroundView;

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::string className() const override { return "CollectionViewCell"; }
    std::string describe() const override;

  private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
