/*
 * Checks ScaledPictures, which keeps scaled copies of decoded source surfaces keyed by image and
 * pixel size. Sources supplies decoded surfaces through an ImageStore. The cases cover reuse of a
 * copy, one copy per size, dropping copies of images that are gone, a byte budget with least
 * recently drawn copies evicted first, refusing copies over half the budget or of empty size, and
 * find, which looks up a kept copy without a source.
 */
#include "platform/render/ScaledPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/ImageStore.h"
#include "platform/render/Picture.h"

namespace platform::render {
namespace {

/// Pictures of one size, each with its own image, decoded by a store that keeps them.
struct Sources {
    ImageStore store;
    std::vector<ui::ImagePtr> images;
    // All images hold the same PNG bytes but are separate Image objects, so copies are told apart
    // by image, not by content: ten of them fill the budget in the case below.
    explicit Sources(int count) {
        const std::string png =
            Picture(400, 200, 1, std::vector<std::uint32_t>(400 * 200, 0xFF2040E0)).pngBytes();
        for (int i = 0; i < count; ++i)
            images.push_back(ui::Image::imageWithData(png));
    }
    cairo_surface_t* source(std::size_t i) { return store.surfaceOf(images[i]); }
};

TEST(ScaledPicturesTest, KeepsOneScaledCopyPerImageAndPixelSize) {
    ScaledPictures pictures;
    Sources sources(1);
    const auto& image = sources.images[0];
    cairo_surface_t* source = sources.source(0);
    ASSERT_NE(source, nullptr);
    cairo_surface_t* small = pictures.scaled(image, source, 40, 20);
    ASSERT_NE(small, nullptr);
    // Four bytes per pixel: 40 × 20 × 4 = 3200.
    EXPECT_EQ(pictures.bytes(), std::size_t{40 * 4 * 20});
    // Asking again for the same image and size returns the same surface.
    EXPECT_EQ(pictures.scaled(image, source, 40, 20), small) << "kept, not made again";

    cairo_surface_t* larger = pictures.scaled(image, source, 100, 50);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, small);
    EXPECT_EQ(pictures.count(), 2u);
    // 3200 for the small copy plus 100 × 50 × 4 = 20000 for the larger one, 23200 in all.
    EXPECT_EQ(pictures.bytes(), std::size_t{40 * 4 * 20 + 100 * 4 * 50});
}

TEST(ScaledPicturesTest, LetsGoOfTheCopiesOfImagesThatAreGone) {
    ScaledPictures pictures;
    Sources sources(2);
    ASSERT_NE(pictures.scaled(sources.images[0], sources.source(0), 40, 20), nullptr);
    ASSERT_NE(pictures.scaled(sources.images[0], sources.source(0), 80, 40), nullptr);
    // Once the first image is gone, the next call to scaled drops both of its copies, leaving only
    // the second image's 3200 bytes.
    sources.images[0].reset();
    ASSERT_NE(pictures.scaled(sources.images[1], sources.source(1), 40, 20), nullptr);
    EXPECT_EQ(pictures.count(), 1u);
    EXPECT_EQ(pictures.bytes(), std::size_t{40 * 4 * 20});
}

TEST(ScaledPicturesTest, StaysWithinItsBudgetDroppingTheLeastRecentlyDrawn) {
    // Room for four 50×50 copies.
    ScaledPictures pictures(4 * 50 * 50 * 4);
    Sources sources(10);
    const auto& images = sources.images;
    cairo_surface_t* first = pictures.scaled(images[0], sources.source(0), 50, 50);
    for (int i = 1; i < 10; ++i) {
        // The first is drawn in every frame, so it stays.
        ASSERT_EQ(pictures.scaled(images[0], sources.source(0), 50, 50), first) << i;
        const auto at = static_cast<std::size_t>(i);
        ASSERT_NE(pictures.scaled(images[at], sources.source(at), 50, 50), nullptr) << i;
        EXPECT_LE(pictures.bytes(), std::size_t{4 * 50 * 50 * 4}) << i;
        EXPECT_LE(pictures.count(), 4u) << i;
    }
    EXPECT_EQ(pictures.scaled(images[0], sources.source(0), 50, 50), first);
    // Eviction stops once there is room: four copies stay, not fewer.
    EXPECT_EQ(pictures.count(), 4u) << "the budget is used, not left empty";

    // One copy larger than half the budget is not kept: the caller scales as it draws. Up to half, it is,
    // and the others make room for it.
    EXPECT_EQ(pictures.scaled(images[1], sources.source(1), 71, 71), nullptr);
    ASSERT_NE(pictures.scaled(images[1], sources.source(1), 70, 70), nullptr);
    EXPECT_LE(pictures.bytes(), std::size_t{4 * 50 * 50 * 4});
    EXPECT_EQ(pictures.find(images[0], 50, 50), first) << "the most recently drawn stays";
    // A width of zero gives no copy.
    EXPECT_EQ(pictures.scaled(images[1], sources.source(1), 0, 20), nullptr) << "an empty size";
    EXPECT_LE(pictures.count(), 4u);
}

TEST(ScaledPicturesTest, AKeptCopyIsFoundWithoutItsDecodedPicture) {
    ScaledPictures pictures;
    Sources sources(2);
    const auto& image = sources.images[0];
    // find never scales: before any copy exists it gives nothing.
    EXPECT_EQ(pictures.find(image, 40, 20), nullptr);
    cairo_surface_t* small = pictures.scaled(image, sources.source(0), 40, 20);
    ASSERT_NE(small, nullptr);
    // The frame asks for the copy before it decodes anything.
    EXPECT_EQ(pictures.find(image, 40, 20), small);
    // A copy is found only for its exact pixel size and image; another size, another image with
    // the same bytes, or a null image finds nothing.
    EXPECT_EQ(pictures.find(image, 41, 20), nullptr);
    EXPECT_EQ(pictures.find(sources.images[1], 40, 20), nullptr);
    EXPECT_EQ(pictures.find(nullptr, 40, 20), nullptr);
}

}  // namespace
}  // namespace platform::render
