// One offscreen frame of a 960x640 scene of 400 sprites and 40 labels: drawn by the engine
// (node tree, transforms, upload cache, label cache) and by a plain SDL2 loop copying the same
// textures to the same rectangles on the same kind of software renderer. Prints the ratio (of
// the medians when run with --benchmark_repetitions).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/base/Log.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Surface.h"

using namespace engine;

namespace {

// Measures what the engine adds on top of SDL by drawing one set of sprites and labels in two
// ways. scene() builds the shared BenchScene once; engineFrame visits its node tree, while
// plainSdlFrame turns the same nodes into a flat list of texture and rectangle pairs before timing
// and then just copies them. pixelRect supplies those rectangles. main runs both under a
// RatioReporter, which prints the ratio once they have finished.
constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kSprites = 400;
constexpr int kLabels = 40;
constexpr int kPictureSide = 48;
const char* const kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A soft coloured disc with an alpha edge, like a reel symbol.
Texture* discTexture(int index) {
    SurfacePtr surface = createSurface(kPictureSide, kPictureSide);
    for (int y = 0; y < kPictureSide; ++y) {
        // The pitch is in bytes and may exceed the width times four, so the row is found with a
        // byte pointer before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kPictureSide; ++x) {
            // The 0.5 moves to the pixel's centre; d is 0 in the middle of the picture and 1 at
            // the middle of each side.
            const float d = std::hypot(x - kPictureSide / 2.0f + 0.5f, y - kPictureSide / 2.0f + 0.5f) / (kPictureSide / 2.0f);
            // Opaque up to d = 0.75, then fading to nothing at d = 1. At d = 0.875 the factor is
            // 0.125 * 4 = 0.5, which gives alpha 127. The clamp also keeps the corners, where d
            // exceeds 1, at 0.
            const auto alpha = static_cast<Uint32>(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255);
            // Each channel has to fit its byte: x * 5 is at most 47 * 5 = 235, and the index term
            // is wrapped, so disc 7 gets 280 % 256 = 24.
            row[x] = (alpha << 24) | (static_cast<Uint32>(40 * index % 256) << 16) | (static_cast<Uint32>(x * 5) << 8) | 160u;
        }
    }
    return Texture::create(std::move(surface), "disc " + std::to_string(index));
}

struct BenchScene {
    // Keeps the tree alive; the raw pointers in the two vectors own nothing and are valid as long
    // as their nodes stay under this root.
    RefPtr<Node> root;
    std::vector<Sprite*> sprites;
    std::vector<Label*> labels;

    BenchScene() : root(Node::create()) {
        std::vector<Texture*> textures;
        for (int i = 0; i < 8; ++i) {
            textures.push_back(discTexture(i));
        }
        uint32_t seed = 12345;
        // A small generator with a fixed seed, so every run has the same layout and runs can be
        // compared. Unsigned overflow wraps by definition, and the shift drops the low bits, which
        // are the least random in such a generator.
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < kSprites; ++i) {
            // Eight textures over 400 sprites: each is shared by 50, which gives an upload cache
            // something to reuse.
            Sprite* sprite = Sprite::createWithTexture(textures[i % textures.size()]);
            sprite->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            root->addChild(sprite);
            sprites.push_back(sprite);
        }
        for (int i = 0; i < kLabels; ++i) {
            Label* label = Label::create("Label number " + std::to_string(i), kFont, 20);
            label->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            root->addChild(label);
            labels.push_back(label);
        }
        // Comes after the tree is complete, when the nodes are held by their parent and the raw
        // pointers in textures are no longer needed.
        AutoreleasePool::shared().drain();
    }
};

BenchScene& scene() {
    static BenchScene shared;
    return shared;
}

// Turns a node's centre position, with y upwards, into an SDL rectangle with y downwards. It
// rounds the edges and takes the size from them: a 48x48 sprite at (100, 50) has edges 76, 124, 26
// and 74, giving {76, 566, 48, 48}. The position is used as it stands, so the node must sit
// directly under an untransformed root.
SDL_Rect pixelRect(const Node& node, const Size& size) {
    const Vec2 p = node.getPosition();
    const int left = static_cast<int>(std::lround(p.x - size.width / 2));
    const int right = static_cast<int>(std::lround(p.x + size.width / 2));
    const int bottom = static_cast<int>(std::lround(p.y - size.height / 2));
    const int top = static_cast<int>(std::lround(p.y + size.height / 2));
    return {left, kHeight - top, right - left, top - bottom};
}

void engineFrame(benchmark::State& state) {
    BenchScene& bench = scene();
    OffscreenRenderer renderer(kWidth, kHeight);
    for (auto _ : state) {
        renderer.beginFrame();
        bench.root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        // Reading a pixel back makes the frame's result count as used, so the drawing cannot be
        // optimised away.
        benchmark::DoNotOptimize(renderer.pixelAt(1, 1));
    }
    state.counters["draws"] = static_cast<double>(renderer.drawCount());
}

void plainSdlFrame(benchmark::State& state) {
    BenchScene& bench = scene();
    // The software renderer draws straight into this surface, so the surface has to outlive it.
    SurfacePtr frame = createSurface(kWidth, kHeight);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame.get());
    std::map<const Texture*, SDL_Texture*> uploaded;
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect target;
    };
    std::vector<Copy> copies;
    // Uploads a texture on its first use and returns the same handle afterwards; a new map entry
    // starts as null, which marks it as not uploaded.
    const auto upload = [&](const Texture* texture) {
        auto& slot = uploaded[texture];
        if (!slot) {
            slot = SDL_CreateTextureFromSurface(renderer, const_cast<SDL_Surface*>(&texture->surface()));
            // Without blending, the discs' transparent corners would overwrite what lies beneath
            // them, and the copy would be a different amount of work.
            SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
        }
        return slot;
    };
    // Sprites first and labels second, the order in which they were added to the root, so overlaps
    // come out alike.
    for (Sprite* sprite : bench.sprites) {
        copies.push_back({upload(sprite->getTexture()), pixelRect(*sprite, sprite->getContentSize())});
    }
    for (Label* label : bench.labels) {
        Texture* texture = label->getTexture();
        copies.push_back({upload(texture), pixelRect(*label, texture->contentSize())});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Copy& copy : copies) {
            SDL_RenderCopy(renderer, copy.texture, nullptr, &copy.target);
        }
        // SDL may queue render commands; flushing makes the pixels be written inside the timed
        // loop.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(frame->pixels);
    }
    // Textures go before their renderer, because destroying an SDL renderer also frees its
    // textures and would leave these handles dangling.
    for (const auto& [texture, sdlTexture] : uploaded) {
        SDL_DestroyTexture(sdlTexture);
    }
    SDL_DestroyRenderer(renderer);
}

}  // namespace

// This name and the one below must match the strings given to the RatioReporter in main.
BENCHMARK(engineFrame)->Name("engine_frame")->Unit(benchmark::kMillisecond);
BENCHMARK(plainSdlFrame)->Name("plain_sdl_frame")->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so that the custom reporter can be passed in and asked
// for its ratio after the runs.
int main(int argc, char** argv) {
    setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    graphics_bench::RatioReporter reporter("engine_frame", "plain_sdl_frame", graphics_bench::RatioReporter::Clock::Wall,
                                           "engine / plain SDL2 frame time ratio", "goal <= 1.3");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
