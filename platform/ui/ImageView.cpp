/*
 * Connects an image view to the process's image cache. setImageWithURL drops any earlier load,
 * shows the placeholder and asks the cache for the picture, through a callback that holds the view
 * only weakly. The id of the load under way sits in loadId_; the callback clears it, and
 * cancelImageLoad, also run by the destructor, hands it back to the cache.
 */
#include "platform/ui/ImageView.h"

#include "platform/net/ImageCache.h"

namespace platform::ui {

std::shared_ptr<ImageView> ImageView::create(const Rect& frame) {
    return std::make_shared<ImageView>(frame);
}

std::shared_ptr<ImageView> ImageView::create(ImagePtr image) {
    // The frame takes the image's size; a null image gives a zero frame.
    auto view = std::make_shared<ImageView>(Rect(Point{}, image ? image->size() : Size{}));
    view->setImage(std::move(image));
    return view;
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    userInteractionEnabled = false;
}

ImageView::~ImageView() {
    cancelImageLoad();
}

void ImageView::cancelImageLoad() {
    if (loadId_ != 0) {
        net::ImageCache::cancelSharedLoad(loadId_);
        loadId_ = 0;
    }
}

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder) {
    setImageWithURL(url, std::move(placeholder), nullptr);
}

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder, ImageLoaded completed) {
    cancelImageLoad();
    imageAddress = url;
    setImage(std::move(placeholder));
    std::weak_ptr<ImageView> weakSelf = std::static_pointer_cast<ImageView>(sharedView());
    // A load answered from memory completes inside `load`, before its id is known; `finished` tells.
    auto finished = std::make_shared<bool>(false);
    const auto id = net::ImageCache::shared().load(
        url, [weakSelf, finished, completed = std::move(completed)](
                 std::shared_ptr<const net::WebImage> image, const std::optional<foundation::Error>& error,
                 net::ImageCacheType cacheType, const std::string&) {
            *finished = true;
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->loadId_ = 0;
            // A failed load leaves the placeholder in place, and completed still runs.
            if (image && !error) {
                self->setImage(Image::imageWithWebImage(image));
            }
            if (completed) {
                completed(image && !error, error, cacheType != net::ImageCacheType::None);
            }
        });
    // When the callback already ran inside load, the id is not kept, so loadId_ stays 0 and no
    // later cancel reaches a load that has ended.
    if (!*finished) {
        loadId_ = id;
    }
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
