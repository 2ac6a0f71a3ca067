#include "platform/ui/NavigationBar.h"

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance shared;
    return shared;
}

NavigationBar::NavigationBar() : View(Rect(0, 20, Screen::mainScreen().bounds().width(), 44)) {}

NavigationBar::~NavigationBar() {
    if (topItem_ != nullptr)
        topItem_->setChangeObserver(nullptr);
}

void NavigationBar::showItem(NavigationItem* item, bool showsBack, std::string backTitle) {
    if (topItem_ != nullptr && topItem_ != item)
        topItem_->setChangeObserver(nullptr);
    topItem_ = item;
    showsBack_ = showsBack;
    backTitle_ = std::move(backTitle);
    if (topItem_ != nullptr) {
        std::weak_ptr<View> weak = sharedView();
        topItem_->setChangeObserver([weak] {
            if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock()))
                bar->rebuild();
        });
    }
    rebuild();
}

void NavigationBar::rebuild() {
    while (!subviews().empty()) {
        auto last = subviews().back();
        last->removeFromSuperview();
    }
    if (topItem_ == nullptr)
        return;
    for (auto& item : topItem_->leftBarButtonItems()) {
        if (item && item->customView())
            addSubview(item->customView());
    }
    if (topItem_->titleView())
        addSubview(topItem_->titleView());
    for (auto& item : topItem_->rightBarButtonItems()) {
        if (item && item->customView())
            addSubview(item->customView());
    }
}

std::string NavigationBar::describe() const {
    std::string out = "NavigationBar";
    if (topItem_ == nullptr)
        return out;
    out += ":";
    bool hasLeft = !topItem_->leftBarButtonItems().empty();
    if (showsBack_ && !hasLeft && !topItem_->hidesBackButton())
        out += " < " + backTitle_ + " |";
    for (auto& item : topItem_->leftBarButtonItems()) {
        if (item)
            out += " " + item->describe();
    }
    if (hasLeft)
        out += " |";
    out += topItem_->titleView() ? " [title view]" : " " + topItem_->title();
    out += " |";
    for (auto& item : topItem_->rightBarButtonItems()) {
        if (item)
            out += " " + item->describe();
    }
    return out;
}

}  // namespace platform::ui
