/*
 * Starts a web image load into a view and, in the completion, logs a failure or fades in an image
 * that was just downloaded.
 */
#include "app/Common/FloorPicture.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"

namespace vomo {

namespace ui = platform::ui;

namespace {
constexpr double kFadeInSeconds = 0.5;
}

void FloorPicture::load(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& url,
                        const std::string& placeholder) {
    if (!view) {
        return;
    }
    // The completion holds only a weak reference, so a view released before the load finishes is
    // neither kept alive nor touched.
    std::weak_ptr<ui::ImageView> weakView = view;
    view->setImageWithURL(
        url.value_or(std::string()), placeholder.empty() ? nullptr : ui::Image::imageNamed(placeholder),
        [weakView](bool loaded, const std::optional<platform::foundation::Error>& error, bool cached) {
            // A failure is logged and the placeholder stays.
            if (error) {
                platform::foundation::logLine("商家cell 加载图片失败 :Error Domain=" + error->domain +
                                              " Code=" + std::to_string(error->code) + " \"" +
                                              error->description + "\"");
                return;
            }
            auto shown = weakView.lock();
            // Only a fresh download fades in; a cached image, an unfinished load or a view that is
            // gone stays as set.
            if (!loaded || cached || !shown) {
                return;
            }
            shown->setAlpha(0);
            ui::View::animateWithDuration(kFadeInSeconds, [weakView] {
                if (auto faded = weakView.lock()) {
                    faded->setAlpha(1);
                }
            });
        });
}

}  // namespace vomo
