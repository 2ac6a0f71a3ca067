/*
 * Shared fixture for render tests. SetUp starts the loop, resets the screen and shows a key window
 * whose root view is white; TearDown finishes transitions and resets the alert record, keyboard,
 * application and screen before stopping the loop. countPixels turns a rect in points into whole
 * pixels and counts the pixels a predicate accepts, inside or outside it.
 */
#include "tests/platform/render/RenderTest.h"

#include <cmath>

#include "platform/foundation/Screen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Keyboard.h"

namespace platform::render {

void RenderTest::SetUp() {
    LoopTest::SetUp();
    // The screen is reset before the window is made, so the window takes a fresh screen.
    foundation::Screen::reset();
    root = std::make_shared<ui::ViewController>();
    root->view()->setBackgroundColor(ui::Color::whiteColor());
    window = ui::Window::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

void RenderTest::TearDown() {
    ui::ViewController::finishPendingTransitions();
    ui::AlertView::resetRecord();
    ui::Keyboard::shared().reset();
    ui::Application::sharedApplication().reset();
    foundation::Screen::reset();
    // The loop stops last, after everything that may still use it has been reset.
    LoopTest::TearDown();
}

long RenderTest::countPixels(const Picture& picture, const ui::Rect& rect,
                             const std::function<bool(Rgba)>& pick, bool outside) {
    const double s = picture.scale();
    // Floor on the low edges and ceil on the high edges take in every pixel the rect touches: at
    // scale 2, x 10.25 to 60.25 gives pixels 20 up to 121.
    const int x0 = static_cast<int>(std::floor(rect.minX() * s));
    const int x1 = static_cast<int>(std::ceil(rect.maxX() * s));
    const int y0 = static_cast<int>(std::floor(rect.minY() * s));
    const int y1 = static_cast<int>(std::ceil(rect.maxY() * s));
    long count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // With outside false this counts accepted pixels inside the rect, with outside true
            // those outside it.
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in != outside && pick(picture.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

}  // namespace platform::render
