#include "platform/ui/Image.h"

#include <map>

#include "platform/net/WebImage.h"

namespace platform::ui {

namespace {

std::map<std::string, Size>& namedSizes() {
    static std::map<std::string, Size> sizes;
    return sizes;
}

Image::NamedSizeLookup& namedSizeLookup() {
    static Image::NamedSizeLookup lookup;
    return lookup;
}

/// The image made for a downloaded picture, while both live.
struct SharedImage {
    std::weak_ptr<const net::WebImage> picture;
    std::weak_ptr<const Image> image;
};

std::map<const net::WebImage*, SharedImage>& sharedImages() {
    static std::map<const net::WebImage*, SharedImage> images;
    return images;
}

const std::string& noBytes() {
    static const std::string none;
    return none;
}

}  // namespace

std::shared_ptr<const Image> Image::imageNamed(const std::string& name) {
    auto found = namedSizes().find(name);
    if (found == namedSizes().end() && namedSizeLookup()) {
        // A name without a picture is remembered too, so the lookup runs once per name.
        found = namedSizes().emplace(name, namedSizeLookup()(name).value_or(Size{})).first;
    }
    return std::make_shared<const Image>(name, std::string(),
                                         found == namedSizes().end() ? Size{} : found->second);
}

void Image::setNamedSizeLookup(NamedSizeLookup lookup) {
    namedSizeLookup() = std::move(lookup);
}

std::shared_ptr<const Image> Image::imageWithData(std::string bytes, Size size) {
    return std::make_shared<const Image>(std::string(), std::move(bytes), size);
}

std::shared_ptr<const Image> Image::imageWithWebImage(const std::shared_ptr<const net::WebImage>& picture) {
    if (!picture)
        return nullptr;
    auto& images = sharedImages();
    auto found = images.find(picture.get());
    if (found != images.end() && !found->second.picture.expired()) {
        if (auto image = found->second.image.lock())
            return image;
    }
    // Entries of pictures or images that are gone leave before the map doubles; a picture made where a
    // gone one was finds its old entry expired above and takes its place below.
    if (found == images.end() && images.size() >= 64 && (images.size() & (images.size() - 1)) == 0) {
        std::erase_if(images, [](const auto& entry) {
            return entry.second.picture.expired() || entry.second.image.expired();
        });
    }
    // The image keeps the picture alive through its bytes: an alias of the picture's own string.
    auto image = std::make_shared<const Image>(
        std::string(), std::shared_ptr<const std::string>(picture, &picture->data),
        Size{static_cast<double>(picture->width), static_cast<double>(picture->height)});
    images[picture.get()] = SharedImage{picture, image};
    return image;
}

void Image::registerNamedImage(const std::string& name, Size size) {
    namedSizes()[name] = size;
}

Image::Image(std::string name, std::string bytes, Size size)
    : name_(std::move(name)),
      data_(bytes.empty() ? nullptr : std::make_shared<const std::string>(std::move(bytes))),
      size_(size) {}

Image::Image(std::string name, std::shared_ptr<const std::string> bytes, Size size)
    : name_(std::move(name)), data_(std::move(bytes)), size_(size) {}

const std::string& Image::data() const {
    return data_ ? *data_ : noBytes();
}

std::shared_ptr<const Image> Image::resizableImageWithCapInsets(EdgeInsets capInsets) const {
    auto copy = std::make_shared<Image>(name_, data_, size_);
    copy->capInsets_ = capInsets;
    return copy;
}

std::string Image::describe() const {
    if (!name_.empty())
        return name_;
    return "<data " + std::to_string(data().size()) + " bytes>";
}

}  // namespace platform::ui
