#include "platform/ui/ImageView.h"

namespace platform::ui {

std::shared_ptr<ImageView> ImageView::create(const Rect& frame) {
    return std::make_shared<ImageView>(frame);
}

std::shared_ptr<ImageView> ImageView::create(ImagePtr image) {
    auto view = std::make_shared<ImageView>(Rect(Point{}, image ? image->size() : Size{}));
    view->setImage(std::move(image));
    return view;
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    userInteractionEnabled = false;
}

Size ImageView::sizeThatFits(Size size) const {
    return image_ ? image_->size() : size;
}

std::string ImageView::describe() const {
    std::string out = className();
    if (image_)
        out += " [" + image_->describe() + "]";
    if (!imageAddress.empty())
        out += " <" + imageAddress + ">";
    return out;
}

}  // namespace platform::ui
