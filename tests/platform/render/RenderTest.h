#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/Picture.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace platform::render {

/// A key window whose root screen's view the case fills, and a renderer. Checks read pixels at points
/// of the screen (2× by default: a point is 2 by 2 pixels).
class RenderTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The root screen's view: white, the whole screen.
    ui::View& screen() { return *root->view(); }
    Picture render() { return renderer.renderScreen(); }

    /// Every pixel of `picture` inside `rect` (points), or outside it when `outside`, that `pick` accepts.
    static long countPixels(const Picture& picture, const ui::Rect& rect,
                            const std::function<bool(Rgba)>& pick, bool outside = false);
    /// Pixels far from white (ink on the white screen).
    static bool ink(Rgba p) { return p.red < 200 || p.green < 200 || p.blue < 200; }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
    ScreenRenderer renderer;
};

}  // namespace platform::render
