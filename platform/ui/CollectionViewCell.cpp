/*
 * Builds a cell whose content view is added as its first subview. Each layout keeps that view, and
 * any background view, filling the bounds. `describe` adds the identifier and selection state to
 * the class name.
 */
#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(std::string reuseIdentifier) {
    return std::make_shared<CollectionViewCell>(std::move(reuseIdentifier));
}

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), contentView_(View::create()) {
    addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
    if (backgroundView)
        backgroundView->setFrame(bounds());
}

std::string CollectionViewCell::describe() const {
    std::string out = className();
    if (!reuseIdentifier_.empty())
        out += " " + reuseIdentifier_;
    if (selected_)
        out += " selected";
    return out;
}

}  // namespace platform::ui
