// One frame at 1920x1080 in a window on an X server of its own (Xvfb, Mesa's OpenGL), main-thread
// CPU time per frame (the "CPU" column; "Time" is wall time, which includes waiting for Mesa's
// rasteriser threads). Two pictures: 400 sprites from one atlas (a quarter turned, a quarter
// tinted) with 40 labels of which 10 change every frame, and a spinning machine. Each is drawn
// by the engine's window path (GPU renderer), by the software path (drawn on the CPU, uploaded
// whole), and the first also by a plain accelerated SDL renderer from one geometry batch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "XvfbDisplay.h"
#include "engine/base/Log.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/ScissorBox.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/Window.h"
#include "engine/render/Surface.h"
#include "engine/render/WindowRenderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 400;
constexpr int kLabels = 40;
constexpr int kChangingLabels = 10;
constexpr int kCell = 96;  // one picture of the atlas
const char* const kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Eight soft coloured discs side by side, like a sheet of reel symbols.
Texture* atlasTexture() {
    SurfacePtr surface = createSurface(kCell * 8, kCell);
    for (int y = 0; y < kCell; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kCell * 8; ++x) {
            const int index = x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.0f + 0.5f, dy = static_cast<float>(y) - kCell / 2.0f + 0.5f;
            const float d = std::hypot(dx, dy) / (kCell / 2.0f);
            // Opaque up to d = 0.75 (36 pixels out), then fading to nothing at the cell's edge: d
            // = 0.9 gives (1 - 0.9) * 4 = 0.4, an alpha of about 102.
            const auto alpha = static_cast<Uint32>(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255);
            // The modulo keeps disc 7 within its byte, 40 * 7 = 280 becoming 24; the ramp across
            // the cell ends at 190, so no channel spills into its neighbour.
            row[x] = (alpha << 24) | (static_cast<Uint32>(40 * index % 256) << 16) | (static_cast<Uint32>((x % kCell) * 2) << 8) | 160u;
        }
    }
    return Texture::create(std::move(surface), "atlas");
}

// A scene of direct children of an untransformed root, which plainSdlBatch relies on when it takes
// node-to-parent transforms as final positions. The raw pointers in sprites and labels stay good
// only while root holds the nodes.
struct Workload {
    RefPtr<Node> root;
    std::vector<Sprite*> sprites;
    std::vector<Label*> labels;
    int frame = 0;

    Workload() : root(Node::create()) {
        Texture* atlas = atlasTexture();
        uint32_t seed = 12345;
        // The fixed seed gives every benchmark that builds a Workload the same numbers, so their
        // times can be compared. The low 8 bits are dropped because they repeat after a short
        // cycle in a generator modulo 2^32.
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::createWithTexture(atlas);
            sprite->setTextureRect(Rect(static_cast<float>(kCell * (i % 8)), 0, kCell, kCell));
            sprite->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            if (i % 4 == 1) {
                sprite->setRotation(static_cast<float>(next(360)));
            } else if (i % 4 == 2) {
                sprite->setColor({255, static_cast<uint8_t>(next(256)), 120});
            }
            root->addChild(sprite);
            sprites.push_back(sprite);
        }
        for (int i = 0; i < kLabels; ++i) {
            Label* label = Label::create("Label number " + std::to_string(i), kFont, 28);
            label->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            root->addChild(label);
            labels.push_back(label);
        }
        // Nodes are created autoreleased, so this may come only after addChild has given them an
        // owner. It also keeps the setup's leftovers out of the first timed frame.
        AutoreleasePool::shared().drain();
    }
    // What changes from frame to frame: ten labels count.
    void advance() {
        ++frame;
        // Steps of 37 give a new text every frame: label 3 shows 3037 in frame 1 and 3074 in frame
        // 2. plainSdlBatch uploads these same first ten labels again, so both loops must agree on
        // the range.
        for (int i = 0; i < kChangingLabels; ++i) {
            labels[static_cast<std::size_t>(i)]->setString(std::to_string(frame * 37 + i * 1000));
        }
    }
};

// Cuts its children to a rectangle of its own coordinates, as a machine's reel window does.
class ScissorNode : public Node {
public:
    static ScissorNode* create(const Rect& box) {
        ScissorNode* node = createAutoreleased<ScissorNode>();
        node->m_box = box;
        return node;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        // The box is carried through this node's own transform as well as the parent's, so the cut
        // follows the node when it moves. The pop must match the push, or siblings drawn later,
        // such as the glow and the win, would be cut too.
        renderer.pushScissor(frameBoundsOf(m_box, parentTransform.concat(getNodeToParentTransform())));
        Node::visit(renderer, parentTransform);
        renderer.popScissor();
    }

private:
    Rect m_box;
};

// Five reels of symbols rolling 40 pixels a frame behind the machine's window, a turning glow
// and a counting win.
struct Machine {
    RefPtr<Node> root;
    std::vector<Node*> bands;
    Sprite* glow = nullptr;
    Label* win = nullptr;
    int frame = 0;

    Machine() : root(Node::create()) {
        Texture* atlas = atlasTexture();
        Sprite* panel = Sprite::createWithTexture(atlas);
        panel->setTextureRect(Rect(0, 0, kCell, kCell));
        panel->setScale(20.0f, 11.25f);
        panel->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        root->addChild(panel);
        // Centred in the frame: (1920 - 1500) / 2 = 210 and (1080 - 600) / 2 = 240. Five reels 300
        // wide fill its width, with centres at 150, 450 and so on to 1350.
        ScissorNode* window = ScissorNode::create(Rect(0, 0, 1500, 600));
        window->setPosition(210, 240);
        for (int reel = 0; reel < 5; ++reel) {
            Node* band = Node::create();
            band->setPosition(150.0f + 300.0f * static_cast<float>(reel), 0);
            for (int cell = 0; cell < 8; ++cell) {
                Sprite* symbol = Sprite::createWithTexture(atlas);
                symbol->setTextureRect(Rect(static_cast<float>(kCell * ((cell + reel) % 8)), 0, kCell, kCell));
                symbol->setScale(2.0f);
                // Eight symbols of 192 pixels at a step of 200 make a band 1600 tall. The window
                // shows 600 and advance() lowers the band by less than 400, so at most 1000 is
                // needed and the band's end stays out of view.
                symbol->setPosition(0, 100.0f + 200.0f * static_cast<float>(cell));
                band->addChild(symbol);
            }
            window->addChild(band);
            bands.push_back(band);
        }
        root->addChild(window);
        glow = Sprite::createWithTexture(atlas);
        glow->setTextureRect(Rect(kCell * 7, 0, kCell, kCell));
        glow->setScale(3.0f);
        glow->setBlendFunc(BlendMode::Additive);
        glow->setPosition(kWidth / 2.0f, 960);
        root->addChild(glow);
        win = Label::create("0", kFont, 64);
        win->setPosition(kWidth / 2.0f, 120);
        root->addChild(win);
        AutoreleasePool::shared().drain();
    }
    void advance() {
        ++frame;
        for (std::size_t reel = 0; reel < bands.size(); ++reel) {
            // Reel 0 moves 40 pixels a frame and reel 4 moves 56. The remainder holds the offset
            // between -400 and 0: reel 0 in frame 11 is at 440, which wraps to -40.
            bands[reel]->setPositionY(-std::fmod(40.0f * static_cast<float>(frame) * (1.0f + 0.1f * static_cast<float>(reel)), 400.0f));
        }
        glow->setRotation(6.0f * static_cast<float>(frame));
        win->setString(std::to_string(frame * 125));
    }
};

std::unique_ptr<Window> openWindow(bool onGpu, benchmark::State& state) {
    auto window = Window::open({.title = "bench", .width = kWidth, .height = kHeight, .fullscreen = false, .vsync = false, .drawOnGpu = onGpu});
    // A window of another size, or one that fell back to the other drawing path, would be timed
    // under the wrong name, so the benchmark is skipped instead. The caller must return on null.
    if (!window || window->drawableWidth() != kWidth || window->drawableHeight() != kHeight || window->drawsOnGpu() != onGpu) {
        state.SkipWithError("no 1920x1080 window of the wanted kind");
        return nullptr;
    }
    return window;
}

template <class Picture>
void engineFrame(benchmark::State& state, bool onGpu) {
    Picture picture;
    const auto window = openWindow(onGpu, state);
    if (!window) {
        return;
    }
    for (auto _ : state) {
        picture.advance();
        Renderer& renderer = window->renderer();
        renderer.beginFrame();
        picture.root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        window->present();
        AutoreleasePool::shared().drain();
    }
    if (onGpu) {
        state.counters["batches"] = static_cast<double>(static_cast<WindowRenderer&>(window->renderer()).batchCount());
    }
}

// The same picture from a plain accelerated SDL renderer that knows it: the sprites' corners
// worked out once, one geometry batch for the atlas, the changed labels uploaded again.
void plainSdlBatch(benchmark::State& state) {
    // The label pictures still come from the engine's Label, so drawing the text costs both sides
    // of the ratio; what differs is the work of putting the pictures on the screen.
    Workload workload;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no accelerated SDL renderer");
        return;
    }
    const auto corners = [](const Node& node, const Size& size, float u0, float v0, float u1, float v1, Color4B color, std::vector<SDL_Vertex>& out) {
        const AffineTransform t = node.getNodeToParentTransform();
        const auto at = [&](float x, float y, float u, float v) {
            const Vec2 p = t.apply({x, y});
            // Node coordinates grow upwards and SDL's grow downwards, so y = 1080 becomes 0. For
            // the same reason the corners at y = 0 below take the image's bottom edge, v1.
            out.push_back({{p.x, kHeight - p.y}, {color.r, color.g, color.b, color.a}, {u, v}});
        };
        at(0, 0, u0, v1);
        at(size.width, 0, u1, v1);
        at(0, size.height, u0, v0);
        at(size.width, size.height, u1, v0);
    };
    std::vector<SDL_Vertex> spriteVertices;
    for (std::size_t i = 0; i < workload.sprites.size(); ++i) {
        const Sprite& sprite = *workload.sprites[i];
        const Color3B c = sprite.getColor();
        // The same disc setTextureRect picked in Workload: sprite 10 has cell 2, so u runs from
        // 0.25 to 0.375.
        const float cell = static_cast<float>(i % 8);
        corners(sprite, sprite.getContentSize(), cell / 8.0f, 0, (cell + 1) / 8.0f, 1, {c.r, c.g, c.b, 255}, spriteVertices);
    }
    std::vector<int> indices;
    for (int quad = 0; quad < kSprites; ++quad) {
        // Two triangles share the edge between corners 1 and 2; quad 1 gives 4, 5, 6 and 6, 5, 7.
        // The first six indices serve for the labels as well.
        indices.insert(indices.end(), {quad * 4, quad * 4 + 1, quad * 4 + 2, quad * 4 + 2, quad * 4 + 1, quad * 4 + 3});
    }
    SDL_Texture* atlas = SDL_CreateTextureFromSurface(renderer, const_cast<SDL_Surface*>(&workload.sprites.front()->getTexture()->surface()));
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
    std::vector<SDL_Texture*> labelTextures(kLabels, nullptr);
    const auto uploadLabel = [&](std::size_t i) {
        if (labelTextures[i]) {
            SDL_DestroyTexture(labelTextures[i]);
        }
        // A new texture rather than an update of the old, since a new text can have another size.
        // The const_cast is for SDL's signature; the call reads the surface.
        labelTextures[i] = SDL_CreateTextureFromSurface(renderer, const_cast<SDL_Surface*>(&workload.labels[i]->getTexture()->surface()));
        SDL_SetTextureBlendMode(labelTextures[i], SDL_BLENDMODE_BLEND);
    };
    for (std::size_t i = 0; i < labelTextures.size(); ++i) {
        uploadLabel(i);
    }
    std::vector<SDL_Vertex> labelVertices;
    for (auto _ : state) {
        workload.advance();
        for (std::size_t i = 0; i < kChangingLabels; ++i) {
            uploadLabel(i);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, atlas, spriteVertices.data(), kSprites * 4, indices.data(), kSprites * 6);
        // Labels follow the sprites, as in root's child order, and take one call apiece because
        // they have a texture apiece.
        for (std::size_t i = 0; i < labelTextures.size(); ++i) {
            labelVertices.clear();
            corners(*workload.labels[i], workload.labels[i]->getTexture()->contentSize(), 0, 0, 1, 1, {255, 255, 255, 255}, labelVertices);
            SDL_RenderGeometry(renderer, labelTextures[i], labelVertices.data(), 4, indices.data(), 6);
        }
        SDL_RenderPresent(renderer);
    }
    // Textures go before their renderer, which would otherwise free them itself and leave these
    // handles dangling.
    for (SDL_Texture* texture : labelTextures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    // Set to a driver such as dummy, the variable would keep SDL off the X server. It must be
    // cleared before the first window brings SDL's video up.
    unsetenv("SDL_VIDEODRIVER");
    testing_graphics::XvfbDisplay display(kWidth, kHeight);
    if (!display.isRunning()) {
        std::fprintf(stderr, "%s\n", display.error().c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("sprites_labels/engine_window", [](benchmark::State& state) { engineFrame<Workload>(state, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sprites_labels/software_path", [](benchmark::State& state) { engineFrame<Workload>(state, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sprites_labels/plain_sdl_batch", plainSdlBatch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("machine/engine_window", [](benchmark::State& state) { engineFrame<Machine>(state, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("machine/software_path", [](benchmark::State& state) { engineFrame<Machine>(state, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // Both names must match the registered ones letter for letter, or printRatio finds no time. A
    // command-line filter that leaves one of the two out has the same effect.
    graphics_bench::RatioReporter reporter("sprites_labels/engine_window", "sprites_labels/plain_sdl_batch", graphics_bench::RatioReporter::Clock::MainThreadCpu,
                                           "main-thread CPU per frame, engine window / plain SDL batch", "goal <= 1.1, and <= 1.5 ms");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
