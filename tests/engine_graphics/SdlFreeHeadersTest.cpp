// Code that draws labels, textures and fonts builds without SDL's headers: the engine's headers
// for them reach none.
#include "engine/graphics/FontCache.h"
#include "engine/graphics/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#ifdef SDL_stdinc_h_
#error "a label, texture, font or renderer header pulls SDL in"
#endif

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/FileUtils.h"

using namespace engine;

// Sets a line of text and checks that the label's size follows from what it is made of: its height
// is that of the font, its width that of the texture in pixels.
TEST(SdlFreeHeadersTest, LabelsAreSetAndDrawnThroughThem) {
    // Without the variable the search paths stay as they are.
    if (const char* assets = std::getenv("LANTERNA_ASSET_DIR")) {
        FileUtils::shared().addSearchPath(assets);
    }
    const RefPtr<Label> label(Label::create("12:30", "Arial", 24));
    ASSERT_TRUE(FontCache::shared().font("Arial", 24));
    EXPECT_EQ(label->getContentSize().height, static_cast<float>(FontCache::shared().font("Arial", 24)->height()));
    const Texture* texture = label->getTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelsWide(), static_cast<int>(label->getContentSize().width));
    // The RefPtr holds its own reference, so draining leaves the label to it.
    AutoreleasePool::shared().drain();
}
