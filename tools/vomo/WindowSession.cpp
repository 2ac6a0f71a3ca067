#include "tools/vomo/WindowSession.h"

#include <SDL.h>

// GCC tells of AddressSanitizer by __SANITIZE_ADDRESS__, clang 14 only through __has_feature (which GCC 12
// lacks, hence the nesting): asking GCC's way alone left the pause and the options below out of clang builds.
#if defined(__SANITIZE_ADDRESS__)
#define VOMO_WINDOW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOMO_WINDOW_ASAN 1
#endif
#endif

#if defined(VOMO_WINDOW_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <vector>

#include "platform/foundation/LoopActivity.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/render/ScreenChrome.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#if defined(VOMO_WINDOW_ASAN)
// SDL's accelerated renderer loads the GL driver with dlopen, so the driver's thread-local block lives on the
// heap. GCC 12's leak checker, following such blocks through __tls_get_addr, takes their bounds from the 16
// bytes before any block that starts 16 bytes into a page (where older C libraries kept them); on the heap
// those are the allocator's chunk header, so now and then the check at exit scanned from a made-up address
// and crashed after every test had passed. The blocks are the dynamic linker's allocations, which the checker
// counts as reachable in any case: not following them loses nothing.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace vomo::tools {

namespace ui = platform::ui;
using platform::render::ScreenChrome;

namespace {

/// A drag shorter than this (in points) is a tap.
constexpr double kTapSlop = 8;
/// Points the wheel moves a list per line.
constexpr double kWheelStep = 40;

/// X11's input method and Xlib keep what they allocate while a window opens and closes, in libraries
/// SDL unloads when it quits (so no stack names them): the leak checker of the sanitizer builds leaves out
/// what is allocated meanwhile.
struct LeakCheckPause {
#if defined(VOMO_WINDOW_ASAN)
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#endif
};

/// The scroll view that would move under `view`: it or the nearest one above it that scrolls.
ui::ScrollView* scrollViewAt(ui::View* view) {
    for (ui::View* v = view; v != nullptr; v = v->superview()) {
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(v); scroll != nullptr && scroll->scrollEnabled)
            return scroll;
    }
    return nullptr;
}

/// The list a drag or the wheel at `point` moves; none while an alert is up or no window shows.
ui::ScrollView* listAt(ui::Point point) {
    if (ui::AlertView::frontAlert())
        return nullptr;
    auto window = ui::ScreenDriver::window();
    if (!window || window->isHidden())
        return nullptr;
    window->layoutIfNeeded();
    return scrollViewAt(window->hitTest(point));
}

ui::View* editingField() {
    auto* view = dynamic_cast<ui::View*>(ui::Responder::currentFirstResponder());
    if (dynamic_cast<ui::TextField*>(view) || dynamic_cast<ui::TextView*>(view) ||
        dynamic_cast<ui::SearchBar*>(view))
        return view;
    return nullptr;
}

/// The view under `point` (screen points) in what the platform shows over the window: the editing field's
/// accessory bar and its own input view. Null when the point is elsewhere.
ui::View* hitOverKeyboard(ui::Point point, bool& onKeyboard) {
    onKeyboard = false;
    auto keyboard = ScreenChrome::keyboardFrame();
    if (!keyboard)
        return nullptr;
    if (ui::View* accessory = ScreenChrome::inputAccessoryView()) {
        const ui::Rect f = accessory->frame();
        const ui::Rect shownAt(keyboard->x(), keyboard->y() - f.height(), f.width(), f.height());
        if (shownAt.contains(point)) {
            onKeyboard = true;
            return accessory->hitTest(ui::Point{point.x - shownAt.x() + accessory->bounds().x(),
                                                point.y - shownAt.y() + accessory->bounds().y()});
        }
    }
    if (keyboard->contains(point)) {
        onKeyboard = true;
        if (ui::View* input = ScreenChrome::inputView())
            return input->hitTest(ui::Point{point.x - keyboard->x() + input->bounds().x(),
                                            point.y - keyboard->y() + input->bounds().y()});
    }
    return nullptr;
}

/// A tap on the back button or a plain item of a navigation bar under `point`.
std::optional<bool> tapBarItem(ui::Point point) {
    auto bars = ui::ScreenDriver::findViews(
        [](const ui::View& v) { return dynamic_cast<const ui::NavigationBar*>(&v); });
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        auto* bar = static_cast<ui::NavigationBar*>(*it);
        const ui::Point at = bar->convertPointFromView(point, nullptr);
        if (!bar->bounds().contains(at) || bar->topItem() == nullptr)
            continue;
        if (auto back = bar->backButtonFrame(); back && back->contains(at))
            return ui::ScreenDriver::goBack();
        for (const auto& placed : bar->itemPlacements()) {
            if (placed.item->kind() == ui::BarButtonItem::Kind::CustomView || !placed.frame.contains(at))
                continue;
            // Hold the item: its action may replace the bar's items.
            for (const auto* items :
                 {&bar->topItem()->leftBarButtonItems(), &bar->topItem()->rightBarButtonItems()}) {
                for (const auto& item : *items) {
                    if (item.get() == placed.item) {
                        auto keep = item;
                        return keep->tap();
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

struct WindowSession::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;

    ~Sdl() {
        [[maybe_unused]] LeakCheckPause pause;
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<WindowSession> WindowSession::open(std::string& error, double scale) {
    [[maybe_unused]] LeakCheckPause pause;
    // Under an X server without a window manager the first click on the window is also the one that gives
    // it the focus; SDL would drop it, and the shopper's first tap would do nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the window: ") + SDL_GetError();
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();
    const ui::Rect screen = ScreenChrome::screenBounds();
    sdl->window = SDL_CreateWindow("vomo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   static_cast<int>(std::lround(screen.width() * scale)),
                                   static_cast<int>(std::lround(screen.height() * scale)), 0);
    if (sdl->window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
    if (sdl->renderer == nullptr)
        sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl->renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_StartTextInput();
    std::unique_ptr<WindowSession> session(new WindowSession(std::move(sdl), scale));
    session->refresh();
    return session;
}

WindowSession::WindowSession(std::unique_ptr<Sdl> sdl, double scale)
    : sdl_(std::move(sdl)), scale_(scale), renderer_(std::make_unique<platform::render::ScreenRenderer>()) {}

WindowSession::~WindowSession() {
    if (timer_)
        timer_->invalidate();
}

void WindowSession::attach(platform::foundation::MainLoop& loop) {
    if (timer_)
        timer_->invalidate();
    const bool mainLoop = &loop == platform::foundation::LoopActivity::aliveMain();
    timer_ = loop.addFrameCallback([this, mainLoop] {
        // This firing itself changes nothing on the screen.
        if (mainLoop)
            ++seenRan_;
        if (!pump() && timer_)
            timer_->invalidate();
    });
}

const platform::render::Picture& WindowSession::shown() const {
    static const platform::render::Picture none;
    return shown_ != nullptr ? *shown_ : none;
}

void WindowSession::refresh() {
    // Drawn at twice the window's scale and shown smoothed down: sharp text on any display.
    const platform::render::Picture& frame = renderer_->renderScreen(std::max(2.0, scale_));
    shown_ = &frame;
    ++refreshes_;
    if (sdl_->texture == nullptr || sdl_->textureWidth != frame.width() ||
        sdl_->textureHeight != frame.height()) {
        if (sdl_->texture != nullptr)
            SDL_DestroyTexture(sdl_->texture);
        sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        sdl_->textureWidth = frame.width();
        sdl_->textureHeight = frame.height();
    }
    if (sdl_->texture != nullptr) {
        SDL_UpdateTexture(sdl_->texture, nullptr, frame.pixels().data(), frame.width() * 4);
        SDL_RenderClear(sdl_->renderer);
        SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
        SDL_RenderPresent(sdl_->renderer);
    }
    seenRan_ = platform::foundation::LoopActivity::ranCount();
}

bool WindowSession::pump() {
    if (closed_)
        return false;
    bool changed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closed_ = true;
            if (onClose)
                onClose();
            return false;
        }
        changed = handle(&event) || changed;
    }
    // Input, or a task or timer that ran since the last look (a reply, a countdown, an animation).
    if (changed || platform::foundation::LoopActivity::ranCount() != seenRan_)
        refresh();
    return true;
}

bool WindowSession::handle(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    auto toPoints = [this](int x, int y) { return ui::Point{x / scale_, y / scale_}; };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                pressedAt_ = toPoints(event.button.x, event.button.y);
                dragging_ = false;
            }
            return false;
        case SDL_MOUSEMOTION:
            // Only a move with the button held drags (the pointer entering the window does not).
            if (pressedAt_ && !dragging_ && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
                const ui::Point at = toPoints(event.motion.x, event.motion.y);
                dragging_ = std::hypot(at.x - pressedAt_->x, at.y - pressedAt_->y) > kTapSlop;
            }
            return false;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || !pressedAt_)
                return false;
            const ui::Point from = *pressedAt_;
            const ui::Point to = toPoints(event.button.x, event.button.y);
            pressedAt_.reset();
            if (dragging_ || std::hypot(to.x - from.x, to.y - from.y) > kTapSlop)
                drag(from, to);
            else
                click(from);
            dragging_ = false;
            return true;
        }
        case SDL_MOUSEWHEEL: {
#if SDL_VERSION_ATLEAST(2, 26, 0)
            const int x = event.wheel.mouseX;
            const int y = event.wheel.mouseY;
#else
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
#endif
            const double lines =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            wheel(toPoints(x, y), lines);
            return true;
        }
        case SDL_TEXTINPUT:
            type(event.text.text);
            return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                    goBack();
                    return true;
                case SDLK_BACKSPACE:
                    deleteBackward();
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    type("\n");
                    return true;
                default:
                    return false;
            }
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_EXPOSED;
        default:
            return false;
    }
}

bool WindowSession::click(ui::Point point) {
    // What the platform shows over the app first: the alert, the keyboard and its bar, the tab bar.
    if (auto button = ScreenChrome::alertButtonAt(point)) {
        auto alert = ui::AlertView::frontAlert();
        return *button >= 0 && alert && alert->tapButtonAtIndex(*button);
    }
    bool onKeyboard = false;
    if (ui::View* hit = hitOverKeyboard(point, onKeyboard))
        return ui::ScreenDriver::tap(hit) ||
               (dynamic_cast<ui::Control*>(hit) && static_cast<ui::Control*>(hit)->tap());
    if (onKeyboard)
        return false;
    if (auto tab = ScreenChrome::tabAt(point))
        return ui::ScreenDriver::switchTab(*tab);
    auto window = ui::ScreenDriver::window();
    if (!window || window->isHidden())
        return false;
    window->layoutIfNeeded();
    ui::View* hit = window->hitTest(point);
    if (hit == nullptr)
        return false;
    if (dynamic_cast<ui::NavigationBar*>(hit) != nullptr) {
        if (auto tapped = tapBarItem(point))
            return *tapped;
    }
    return ui::ScreenDriver::tap(hit);
}

bool WindowSession::drag(ui::Point from, ui::Point to) {
    ui::ScrollView* list = listAt(from);
    if (list == nullptr)
        return false;
    const ui::Point translation{to.x - from.x, to.y - from.y};
    // A list scrolls one way at a time, the way the drag went most.
    const bool vertical = std::abs(translation.y) >= std::abs(translation.x);
    return list->drag(vertical ? ui::Point{0, translation.y} : ui::Point{translation.x, 0}, ui::Point{}, 4);
}

bool WindowSession::wheel(ui::Point point, double lines) {
    ui::ScrollView* list = listAt(point);
    if (list == nullptr)
        return false;
    const ui::Point low = list->minimumContentOffset();
    const ui::Point high = list->maximumContentOffset();
    const ui::Point now = list->contentOffset();
    const double y = std::clamp(now.y - lines * kWheelStep, low.y, std::max(low.y, high.y));
    if (y == now.y)
        return false;
    list->setContentOffset(ui::Point{now.x, y});
    return true;
}

bool WindowSession::type(const std::string& text) {
    ui::View* field = editingField();
    if (field == nullptr || ui::AlertView::frontAlert())
        return false;
    if (auto* f = dynamic_cast<ui::TextField*>(field))
        return f->typeText(text);
    if (auto* t = dynamic_cast<ui::TextView*>(field))
        return t->typeText(text);
    if (auto* s = dynamic_cast<ui::SearchBar*>(field)) {
        if (text == "\n") {
            s->pressSearch();
            return true;
        }
        return s->typeText(text);
    }
    return false;
}

bool WindowSession::deleteBackward() {
    ui::View* field = editingField();
    if (field == nullptr || ui::AlertView::frontAlert())
        return false;
    if (auto* f = dynamic_cast<ui::TextField*>(field))
        f->deleteBackward();
    else if (auto* t = dynamic_cast<ui::TextView*>(field))
        t->deleteBackward();
    else if (auto* s = dynamic_cast<ui::SearchBar*>(field))
        s->deleteBackward();
    return true;
}

bool WindowSession::goBack() {
    return ui::ScreenDriver::goBack();
}

}  // namespace vomo::tools
