#pragma once

#include <cstddef>
#include <memory>

#include "platform/render/Picture.h"

namespace platform::ui {
class View;
}

namespace platform::render {

/// Draws what the shopper sees: the key window's visible views in their order, clipped where they clip,
/// with their colours, borders, corners, layers, texts and images, and what the platform shows around
/// them (the tab bar, the keyboard, alerts over a dimmed screen). Nothing of a frame's drawing is kept for
/// the next but the decoded pictures (and their copies scaled to where they are drawn), rasterised
/// artwork, the shaped lines of text and the fonts, so the same screen gives the same pixels every time;
/// the memory drawn into is kept (a 750×1334 frame is 4 MB, which a fresh allocation would have the
/// kernel zero page by page every frame) and changes only with the picture's size.
///
/// Pictures are at the main screen's size and scale unless a scale is given (375×667 points at 2× make
/// 750×1334 pixels).
class ScreenRenderer {
  public:
    /// What the renderer keeps of downloaded pictures between frames.
    struct PictureMemory {
        /// Decoded pictures, kept only as sources of scaled copies.
        std::size_t decodedBytes = 0;
        /// Copies scaled to the sizes they are drawn at, and how many.
        std::size_t scaledBytes = 0;
        std::size_t scaledCount = 0;
    };

    /// The pictures kept within the default budgets (see ImageStore and ScaledPictures).
    ScreenRenderer();
    /// The decoded pictures kept within `decodedBudget` bytes, their scaled copies within `scaledBudget`.
    ScreenRenderer(std::size_t decodedBudget, std::size_t scaledBudget);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// The screen: the key window (laid out first, as the driver reads it) and everything over it. A
    /// black screen when no window shows. `scale` 0 is the screen's. The picture is the renderer's own
    /// and holds until its next frame: copy it to keep it.
    const Picture& renderScreen(double scale = 0);
    /// `view` alone and what it holds, at its bounds' size, on a transparent ground.
    Picture renderView(ui::View& view, double scale = 0);

    /// How many named images were drawn so far by the code-drawn stand-in because the artwork folder has
    /// no file for them (each such name is logged once).
    long namedImageFallbacks() const;

    /// The memory the pictures kept take now.
    PictureMemory pictureMemory() const;

  private:
    struct Impl;
    Impl& impl();
    std::size_t decodedBudget_;
    std::size_t scaledBudget_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
