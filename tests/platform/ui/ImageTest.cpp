#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::EdgeInsets;
using platform::ui::Image;

TEST(ImageTest, ResizableCopyKeepsTheImageAndAddsItsCaps) {
    Image::registerNamedImage("panel", {30, 40});
    auto plain = Image::imageNamed("panel");
    auto stretched = plain->resizableImageWithCapInsets({25, 10, 10, 22});
    EXPECT_EQ(stretched->name(), "panel");
    EXPECT_EQ(stretched->size(), plain->size());
    EXPECT_EQ(stretched->capInsets(), (EdgeInsets{25, 10, 10, 22}));
    EXPECT_EQ(plain->capInsets(), EdgeInsets{});
}

}  // namespace
