/*
 * Builds one table row: a 320 by 44 cell holding a content view, whose text label, detail label
 * and image view are made only on first request, added to the content view and followed by a
 * layout request. `layoutSubviews` then sizes the content view to leave room for the accessory and
 * places the image and labels by style. `describe` sums up the identifier, texts, accessory, and
 * selection in one line.
 */
#include "platform/ui/TableViewCell.h"

namespace platform::ui {

std::shared_ptr<TableViewCell> TableViewCell::create(Style style, std::string reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
}

// Both the cell and its content view start at 320 by 44; `layoutSubviews` later sizes the content
// view from the cell's bounds.
TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<TableViewCellContentView>(Rect(0, 0, 320, 44))) {
    addSubview(contentView_);
}

Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        textLabel_->font = Font::systemFontOfSize(style_ == Style::Subtitle ? 16 : 17);
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return *textLabel_;
}

// Returns null for the default style, so callers must check; a value-1 detail label is gray.
Label* TableViewCell::detailTextLabel() {
    if (style_ == Style::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        detailTextLabel_->font = Font::systemFontOfSize(style_ == Style::Subtitle ? 12 : 17);
        if (style_ == Style::Value1)
            detailTextLabel_->textColor = Color::grayColor();
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        // Inserted at index 0 so the image lies beneath any label already in the content view.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return *imageView_;
}

// Only the text label's highlight follows selection; the animated flag is ignored.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    if (textLabel_)
        textLabel_->highlighted = selected;
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    // A custom accessory view's width wins; otherwise any accessory type but None reserves 33
    // points, so a 320-wide cell with a checkmark gets a 287-wide content view.
    const double accessoryWidth = accessoryView                          ? accessoryView->frame().width()
                                  : accessoryType == AccessoryType::None ? 0
                                                                         : 33;
    contentView_->setFrame(Rect(0, 0, b.width() - accessoryWidth, b.height()));
    if (backgroundView)
        backgroundView->setFrame(b);
    double x = 15;
    // Only an image view that has an image takes room: a 30-wide image moves the labels to x 60.
    if (imageView_ && imageView_->image()) {
        const Size s = imageView_->image()->size();
        imageView_->setFrame(Rect(x, (b.height() - s.height) / 2, s.width, s.height));
        x += s.width + 15;
    }
    // With a 287-wide content view and x 60, labels get 212 points.
    const double width = contentView_->bounds().width() - x - 15;
    if (textLabel_) {
        const double h = textLabel_->sizeThatFits(Size{width, 0}).height;
        if (style_ == Style::Subtitle && detailTextLabel_) {
            const double dh = detailTextLabel_->sizeThatFits(Size{width, 0}).height;
            // Text and detail are centred together: height 44, text 20 and detail 14 give a top of
            // 5.
            const double top = (b.height() - h - dh) / 2;
            textLabel_->setFrame(Rect(x, top, width, h));
            detailTextLabel_->setFrame(Rect(x, top + h, width, dh));
        } else {
            textLabel_->setFrame(Rect(x, (b.height() - h) / 2, width, h));
        }
    }
    // In the non-subtitle styles that have one, the detail label keeps its fitted size and is
    // right-aligned 15 points inside the content view.
    if (detailTextLabel_ && style_ != Style::Subtitle) {
        const Size s = detailTextLabel_->sizeThatFits(Size{width, 0});
        detailTextLabel_->setFrame(Rect(contentView_->bounds().width() - 15 - s.width,
                                        (b.height() - s.height) / 2, s.width, s.height));
    }
}

std::string TableViewCell::displayText() const {
    return textLabel_ ? textLabel_->text() : std::string();
}

std::string TableViewCell::describe() const {
    std::string out = className();
    if (!reuseIdentifier_.empty())
        out += " " + reuseIdentifier_;
    if (textLabel_ && !textLabel_->text().empty())
        out += " \"" + textLabel_->text() + "\"";
    if (detailTextLabel_ && !detailTextLabel_->text().empty())
        out += " \"" + detailTextLabel_->text() + "\"";
    if (accessoryType == AccessoryType::DisclosureIndicator)
        out += " >";
    if (accessoryType == AccessoryType::Checkmark)
        out += " ✓";
    if (selected_)
        out += " selected";
    return out;
}

}  // namespace platform::ui
