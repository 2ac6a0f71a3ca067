#include "platform/ui/Image.h"

#include <map>

namespace platform::ui {

namespace {

std::map<std::string, Size>& namedSizes() {
    static std::map<std::string, Size> sizes;
    return sizes;
}

}  // namespace

std::shared_ptr<const Image> Image::imageNamed(const std::string& name) {
    auto found = namedSizes().find(name);
    return std::make_shared<const Image>(name, std::string(),
                                         found == namedSizes().end() ? Size{} : found->second);
}

std::shared_ptr<const Image> Image::imageWithData(std::string bytes, Size size) {
    return std::make_shared<const Image>(std::string(), std::move(bytes), size);
}

void Image::registerNamedImage(const std::string& name, Size size) {
    namedSizes()[name] = size;
}

Image::Image(std::string name, std::string bytes, Size size)
    : name_(std::move(name)), data_(std::move(bytes)), size_(size) {}

std::shared_ptr<const Image> Image::resizableImageWithCapInsets(EdgeInsets capInsets) const {
    auto copy = std::make_shared<Image>(name_, data_, size_);
    copy->capInsets_ = capInsets;
    return copy;
}

std::string Image::describe() const {
    if (!name_.empty())
        return name_;
    return "<data " + std::to_string(data_.size()) + " bytes>";
}

}  // namespace platform::ui
