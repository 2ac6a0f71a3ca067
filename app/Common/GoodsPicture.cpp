/*
 * Loads a picture into an image view with the shared placeholder showing meanwhile. A failure goes
 * to the caller's handler and the placeholder stays. A picture that had to be downloaded, rather
 * than one found in the cache, fades in.
 */
#include "app/Common/GoodsPicture.h"

#include <memory>
#include <optional>

#include "app/Models/Utils.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace vomo {

namespace ui = platform::ui;
using platform::foundation::Error;

void GoodsPicture::load(ui::ImageView& view, const std::string& url,
                        std::function<void(const Error&)> failed) {
    // The callback holds the view weakly so a pending load does not keep it alive; if the view is
    // gone when the picture arrives, no fade runs.
    std::weak_ptr<ui::View> weakView = view.sharedView();
    view.setImageWithURL(url, ui::Image::imageNamed(kPlaceholder),
                         [weakView, failed = std::move(failed)](
                             bool loaded, const std::optional<Error>& error, bool fromCache) {
                             if (!loaded) {
                                 if (failed) {
                                     // A failure that carries no error still reaches the handler,
                                     // as a default-constructed `Error`.
                                     failed(error.value_or(Error{}));
                                 }
                                 return;
                             }
                             auto shown = weakView.lock();
                             if (shown && !fromCache) {
                                 Utils::showViewSlowly(*shown, kFadeInSeconds);
                             }
                         });
}

}  // namespace vomo
