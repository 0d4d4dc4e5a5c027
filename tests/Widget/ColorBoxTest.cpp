/*
 * Stores colour boxes in an engine dictionary and reads them back by type, to show that the value
 * survives and the box type is kept apart.
 */
#include <gtest/gtest.h>

#include "Widget/GGColor.h"
#include "engine/base/Dictionary.h"

using namespace engine;

TEST(ColorBoxTest, BoxesKeepTheirValueInsideEngineContainers) {
    Dictionary* run = Dictionary::create();
    run->setObject(GGColor3B::create({255, 240, 30}), "color");
    run->setObject(GGColor4B::create({1, 2, 3, 4}), "color4b");
    run->setObject(GGColor4F::create({0.25f, 0.5f, 0.75f, 1.0f}), "color4f");
    ASSERT_TRUE(run->objectForKeyAs<GGColor3B>("color"));
    EXPECT_EQ(run->objectForKeyAs<GGColor3B>("color")->getColor(), (Color3B{255, 240, 30}));
    EXPECT_EQ(run->objectForKeyAs<GGColor4B>("color4b")->getColor(), (Color4B{1, 2, 3, 4}));
    EXPECT_EQ(run->objectForKeyAs<GGColor4F>("color4f")->getColor(), (Color4F{0.25f, 0.5f, 0.75f, 1.0f}));
    // The key exists but holds another box type, so the typed lookup gives null instead of
    // reinterpreting the value.
    EXPECT_FALSE(run->objectForKeyAs<GGColor3B>("color4b"));
    // Drained after the last read; nothing created above may be used beyond this point.
    AutoreleasePool::shared().drain();
}
