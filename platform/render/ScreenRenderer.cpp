#include "platform/render/ScreenRenderer.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "platform/render/BackdropBlur.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Painters.h"
#include "platform/render/ScreenChrome.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

// Fontconfig (under Pango) keeps its configuration and font caches for the whole process and frees them only
// in FcFini, which nothing may call while Pango's font map can still use them; SDL's D-Bus connection is
// the same. They are the libraries' own, not leaks of ours: the leak checker of the sanitizer builds is told
// so here, where every program that draws links it in.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace platform::render {

struct ScreenRenderer::Impl {
    Impl(std::size_t decodedBudget, std::size_t scaledBudget) : images(decodedBudget, scaledBudget) {}

    TextPainter text;
    ImageStore images;
    BackdropBlur backdrop;

    /// The picture every frame is drawn into, and Cairo's surface over its pixels (made again only when
    /// the size changes, as the pixels' memory moves then).
    Picture frame;
    cairo_surface_t* surface = nullptr;

    ~Impl() {
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    }

    /// Runs `draw` on a transparent canvas of `size` points at `scale`, into `frame`.
    template <class Draw>
    const Picture& paint(ui::Size size, double scale, const Draw& draw) {
        if (scale <= 0)
            scale = ui::Screen::mainScreen().scale();
        const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
        if (surface == nullptr || frame.width() != width || frame.height() != height) {
            if (surface != nullptr)
                cairo_surface_destroy(surface);
            frame.reshape(width, height, scale);
            // ARGB32 rows need no padding (cairo_format_stride_for_width gives width × 4 for them), so
            // Cairo draws straight into the picture's own words.
            surface =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.mutablePixels()),
                                                    CAIRO_FORMAT_ARGB32, width, height, width * 4);
        } else {
            frame.reshape(width, height, scale);
        }
        std::memset(frame.mutablePixels(), 0, frame.pixels().size() * sizeof(std::uint32_t));
        cairo_surface_mark_dirty(surface);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        Paint paint{cr, scale, text, images, backdrop};
        draw(paint);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        return frame;
    }
};

// The fonts (Pango and fontconfig, which read the system's font configuration) are set up with the first
// frame, not with the renderer: a driver that takes no picture never pays for them.
ScreenRenderer::ScreenRenderer()
    : ScreenRenderer(ImageStore::kDefaultDecodedBudget, ScaledPictures::kDefaultBudget) {}

ScreenRenderer::ScreenRenderer(std::size_t decodedBudget, std::size_t scaledBudget)
    : decodedBudget_(decodedBudget), scaledBudget_(scaledBudget) {}

ScreenRenderer::Impl& ScreenRenderer::impl() {
    if (!impl_)
        impl_ = std::make_unique<Impl>(decodedBudget_, scaledBudget_);
    return *impl_;
}

ScreenRenderer::~ScreenRenderer() = default;

const Picture& ScreenRenderer::renderScreen(double scale) {
    const ui::Rect screen = ScreenChrome::screenBounds();
    auto window = ui::ScreenDriver::window();
    if (window)
        window->layoutIfNeeded();
    return impl().paint(screen.size, scale, [&](const Paint& paint) {
        // A phone's screen is black where no view covers it.
        fillRect(paint.cr, screen, ui::Color::blackColor());
        if (!window || window->isHidden())
            return;
        paintView(paint, *window);
        if (auto keyboard = ScreenChrome::keyboardFrame()) {
            if (ui::View* input = ScreenChrome::inputView()) {
                fillRect(paint.cr, *keyboard, ui::Color::colorWithRGB255(209, 212, 217));
                paintDetached(paint, *input, keyboard->origin);
            } else {
                paintKeyboard(paint, *keyboard);
            }
            if (ui::View* accessory = ScreenChrome::inputAccessoryView()) {
                const ui::Rect f = accessory->frame();
                paintDetached(paint, *accessory, ui::Point{keyboard->x(), keyboard->y() - f.height()});
            }
        }
        if (auto alert = ui::AlertView::frontAlert())
            paintAlert(paint, *alert);
    });
}

long ScreenRenderer::namedImageFallbacks() const {
    return impl_ ? impl_->images.artwork().misses() : 0;
}

ScreenRenderer::PictureMemory ScreenRenderer::pictureMemory() const {
    if (!impl_)
        return {};
    auto& images = impl_->images;
    return {images.decodedBytes(), images.scaled().bytes(), images.scaled().count()};
}

Picture ScreenRenderer::renderView(ui::View& view, double scale) {
    view.layoutIfNeeded();
    const ui::Rect bounds = view.bounds();
    return impl().paint(bounds.size, scale, [&](const Paint& paint) {
        paintDetached(paint, view, ui::Point{0, 0});
    });
}

}  // namespace platform::render
