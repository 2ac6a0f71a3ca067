#pragma once

// The renderer's drawing steps, shared by its sources only.

#include "platform/render/Paint.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {
class AlertView;
class TabBarController;
class WebView;
}  // namespace platform::ui

namespace platform::render {

/// Draws `view` and what it holds, placed by its layer in the present coordinates (its superview's).
void paintView(const Paint& paint, ui::View& view);
/// Draws `view`, which belongs to no superview here (an accessory, a background view), with its frame's
/// origin at `origin`.
void paintDetached(const Paint& paint, ui::View& view, ui::Point origin);

/// Draws `image` into `target` by `mode`: a decoded picture, else the named image's icon or placeholder.
/// `natural` is the size to place by when the image knows none (a named image).
/// `labelled`: a placeholder shows the image's name (not under a button's title).
void drawImage(const Paint& paint, const ui::ImagePtr& image, const ui::Rect& target,
               ui::View::ContentMode mode, const ui::Color& tint, bool labelled = true);
/// Stretches `image` over `target`, its caps kept at their size (a resizable background).
void drawStretchedImage(const Paint& paint, const ui::ImagePtr& image, const ui::Rect& target,
                        const ui::Color& tint, bool labelled = true);

void paintTabBar(const Paint& paint, ui::TabBarController& tabs, const ui::Rect& frame);
void paintKeyboard(const Paint& paint, const ui::Rect& frame);
/// Dims the screen and draws the alert over it.
void paintAlert(const Paint& paint, const ui::AlertView& alert);
/// The web page shown in `web`: headings, text, links, form fields and buttons, from its top, in `bounds`.
void paintWebPage(const Paint& paint, ui::WebView& web, const ui::Rect& bounds);

}  // namespace platform::render
