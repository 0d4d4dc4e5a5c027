#include "engine/graphics/TexturePreloader.h"

#include <algorithm>
#include <chrono>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/Renderer.h"

namespace engine {

TexturePreloader::~TexturePreloader() {
    for (Job& job : m_jobs) {
        if (job.picture.valid()) {
            job.picture.wait();
        }
    }
}

void TexturePreloader::add(const std::vector<SheetFiles>& sheets, const std::vector<std::string>& pictures) {
    TextureCache& textures = TextureCache::shared();
    const TextureCache::DecodeSettings settings = textures.decodeSettings();
    const auto start = [&](const std::string& list, const std::string& name) {
        const bool decoding = std::any_of(m_jobs.begin(), m_jobs.end(), [&name](const Job& job) { return job.name == name; });
        if (decoding || textures.textureForName(name)) {
            return;
        }
        std::string path = FileUtils::shared().fullPathForName(name);
        if (path.empty()) {
            log("TexturePreloader: file \"%s\" not found", name.c_str());
            return;
        }
        m_jobs.push_back({name, list, std::async(std::launch::async, TextureCache::preparePicture, name, std::move(path), settings)});
    };
    for (const SheetFiles& sheet : sheets) {
        start(sheet.list, sheet.texture);
    }
    for (const std::string& picture : pictures) {
        start({}, picture);
    }
}

void TexturePreloader::takeIn(Job& job) {
    PreparedPicture picture = job.picture.get();
    const std::string name = picture.name;
    Texture* texture = TextureCache::shared().addPrepared(std::move(picture));
    if (!texture) {
        return;
    }
    if (!job.list.empty()) {
        SpriteFrameCache::shared().addSpriteFramesWithFile(job.list, name);
    }
    m_toUpload.emplace_back(texture);
}

bool TexturePreloader::takeReady(Renderer* renderer, int uploads) {
    std::size_t taken = 0;
    while (taken < m_jobs.size() &&
           m_jobs[taken].picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        takeIn(m_jobs[taken]);
        ++taken;
    }
    m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(taken));
    const std::size_t uploading = renderer ? std::min(m_toUpload.size(), static_cast<std::size_t>(std::max(uploads, 0))) : 0;
    for (std::size_t i = 0; i < uploading; ++i) {
        renderer->prepareTexture(*m_toUpload[i]);
    }
    m_toUpload.erase(m_toUpload.begin(), m_toUpload.begin() + static_cast<std::ptrdiff_t>(uploading));
    return isDone();
}

void TexturePreloader::finish(Renderer* renderer) {
    for (Job& job : m_jobs) {
        takeIn(job);
    }
    m_jobs.clear();
    handOver(renderer);
}

void TexturePreloader::finish(const std::string& name, Renderer* renderer) {
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [&name](const Job& added) { return added.name == name; });
    if (job == m_jobs.end()) {
        return;
    }
    takeIn(*job);
    m_jobs.erase(job);
    handOver(renderer);
}

void TexturePreloader::handOver(Renderer* renderer) {
    for (const RefPtr<Texture>& texture : renderer ? m_toUpload : std::vector<RefPtr<Texture>>{}) {
        renderer->prepareTexture(*texture);
    }
    m_toUpload.clear();
}

}  // namespace engine
