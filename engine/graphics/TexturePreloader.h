// Sprite sheets and pictures read and decoded on threads of their own, so that a screen opened
// later finds them in the caches instead of decoding while a frame waits. The main thread takes
// each in as it is ready (into the texture and sprite-frame caches) and can hand it to a
// renderer to upload between frames. Uses TextureCache, SpriteFrameCache, FileUtils, Renderer.
#pragma once

#include <future>
#include <string>
#include <vector>

#include "engine/graphics/TextureCache.h"

namespace engine {

class Renderer;

// A ".plist" frame list and the texture file it draws from.
struct SheetFiles {
    std::string list;
    std::string texture;
};

class TexturePreloader {
public:
    TexturePreloader() = default;
    TexturePreloader(const TexturePreloader&) = delete;
    TexturePreloader& operator=(const TexturePreloader&) = delete;
    // Waits for the files still being decoded; what they gave is dropped.
    ~TexturePreloader();

    // Main thread. Starts decoding what the caches do not hold yet and is not being decoded; a
    // name that cannot be found is logged and skipped. May be called again to add more.
    void add(const std::vector<SheetFiles>& sheets, const std::vector<std::string>& pictures);
    // Main thread: takes in, in the order added, every file decoded so far, and hands at most
    // `uploads` of their textures to `renderer` (when given) to prepare, in that order. True
    // once nothing is left to take in or hand over.
    bool takeReady(Renderer* renderer, int uploads);
    // Main thread: waits for the rest, takes it in and hands every texture not handed over yet
    // to `renderer` (when given).
    void finish(Renderer* renderer);
    // Main thread: the same for the one texture file `name` (with its frame list), when it was
    // added and is not taken in yet; the others go on decoding.
    void finish(const std::string& name, Renderer* renderer);
    bool isDone() const { return m_jobs.empty() && m_toUpload.empty(); }

private:
    struct Job {
        std::string name;
        std::string list;  // empty for a picture
        std::future<PreparedPicture> picture;
    };

    void takeIn(Job& job);
    void handOver(Renderer* renderer);

    std::vector<Job> m_jobs;  // in the order added
    std::vector<RefPtr<Texture>> m_toUpload;
};

}  // namespace engine
