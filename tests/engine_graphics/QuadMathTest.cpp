// Snapping to whole pixels: halves go away from zero (as both renderers have always placed
// them), far-off values stop at the ends of int.
#include <gtest/gtest.h>

#include <climits>

#include "engine/render/QuadMath.h"

using namespace engine;

TEST(QuadMathTest, PixelsRoundHalvesAwayFromZero) {
    const struct {
        float value;
        int pixel;
    } cases[] = {{0.0f, 0},        {0.49999997f, 0}, {0.5f, 1},        {1.5f, 2},         {2.5f, 3},      {-0.5f, -1},
                 {-2.5f, -3},      {-0.49999997f, 0}, {1079.5f, 1080}, {8388607.5f, 8388608}, {1e12f, INT_MAX}, {-1e12f, INT_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(quad::roundToPixel(c.value), c.pixel) << c.value;
    }
}

TEST(QuadMathTest, AnUprightBoxLandsOnTheFramesRows) {
    // 10.4 x 20.6 points at (100.5, 50.25) in a 1080-row frame, y up: rows count from the top.
    const quad::PixelBox box = quad::uprightBox(Rect(100.5f, 50.25f, 10.4f, 20.6f), AffineTransform::identity(), 1080);
    EXPECT_EQ(box.x, 101);
    EXPECT_EQ(box.w, 111 - 101);
    EXPECT_EQ(box.y, 1080 - 71);
    EXPECT_EQ(box.h, 71 - 50);
}
