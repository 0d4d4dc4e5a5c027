// The page packer: boxes never overlap and stay on the page, freed room is used again, a full
// page says no.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ShelfPacker.h"

using namespace engine;

namespace {

bool overlap(const quad::PixelBox& a, const quad::PixelBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void expectApart(const std::vector<quad::PixelBox>& boxes, int side) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].x >= 0 && boxes[i].y >= 0 && boxes[i].x + boxes[i].w <= side && boxes[i].y + boxes[i].h <= side);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(overlap(boxes[i], boxes[j])) << "boxes " << i << " and " << j;
        }
    }
}

}  // namespace

TEST(ShelfPackerTest, MixedSizesFillThePageWithoutOverlapping) {
    ShelfPacker packer(256);
    std::vector<quad::PixelBox> boxes;
    const int sizes[][2] = {{100, 30}, {60, 32}, {200, 20}, {90, 31}, {40, 60}, {256, 10}, {30, 30}, {120, 45}};
    for (const auto& size : sizes) {
        const auto box = packer.place(size[0], size[1]);
        ASSERT_TRUE(box) << size[0] << "x" << size[1];
        EXPECT_EQ(box->w, size[0]);
        EXPECT_EQ(box->h, size[1]);
        boxes.push_back(*box);
    }
    expectApart(boxes, 256);
    EXPECT_FALSE(packer.place(257, 10));
    EXPECT_FALSE(packer.place(0, 10));
}

TEST(ShelfPackerTest, FreedRoomIsUsedAgainAndAFullPageSaysNo) {
    ShelfPacker packer(128);
    std::vector<quad::PixelBox> boxes;
    while (const auto box = packer.place(60, 30)) {
        boxes.push_back(*box);
    }
    ASSERT_EQ(boxes.size(), 8u);  // two a row, four rows of 32
    expectApart(boxes, 128);

    // A counting label: its old box goes, the new one of the same size takes its place.
    packer.release(boxes[5]);
    const auto again = packer.place(60, 30);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, boxes[5].x);
    EXPECT_EQ(again->y, boxes[5].y);

    // Two neighbours freed make room for one twice as wide; emptied bottom rows give their
    // height to a taller box.
    packer.release(boxes[0]);
    packer.release(boxes[1]);
    const auto wide = packer.place(120, 30);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->y, boxes[0].y);
    EXPECT_FALSE(packer.place(100, 60));
    for (std::size_t i = 4; i < boxes.size(); ++i) {
        packer.release(i == 5 ? *again : boxes[i]);
    }
    const auto tall = packer.place(100, 60);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 64);
}
