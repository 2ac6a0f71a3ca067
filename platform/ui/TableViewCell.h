#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// The view that holds a cell's content; the controls of a cell sit in it, so a control's cell is two
/// superviews up (control -> content view -> cell).
class TableViewCellContentView : public View {
  public:
    using View::View;
    std::string className() const override { return "TableViewCellContentView"; }
};

/// One row of a table. The style decides which labels it has: every style has `textLabel`; subtitle
/// (text over detail), value-1 (detail on the right) and value-2 also have `detailTextLabel`. The labels
/// and the image view are made and put in the content view the first time they are asked for, so cells
/// that do not use them show nothing extra.
///
/// The table owns the cells it shows and the cells waiting for reuse; `prepareForReuse` runs each time
/// a cell is handed out again by `dequeueReusableCellWithIdentifier`.
class TableViewCell : public View {
  public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

    static std::shared_ptr<TableViewCell> create(Style style, std::string reuseIdentifier);
    explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

    Style style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    View& contentView() { return *contentView_; }
    const std::shared_ptr<View>& contentViewPointer() const { return contentView_; }
    Label& textLabel();
    /// Null for the default style.
    Label* detailTextLabel();
    ImageView& imageView();

    AccessoryType accessoryType = AccessoryType::None;
    std::shared_ptr<View> accessoryView;
    SelectionStyle selectionStyle = SelectionStyle::Default;
    std::shared_ptr<View> backgroundView;
    std::shared_ptr<View> selectedBackgroundView;
    EdgeInsets separatorInset{0, 15, 0, 0};
    EdgeInsets layoutMargins{8, 8, 8, 8};

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    /// Runs before the cell is handed out again for another row; subclasses clear their slots here.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::string className() const override { return "TableViewCell"; }
    /// The text label's text (the texts of custom content show through their own views).
    std::string displayText() const override;
    std::string describe() const override;

  private:
    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
