#include "Widget/AvatarView.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>

#include "Data/CMD5.h"
#include "Platform/PlatformAPI.h"
#include "Widget/AvatarTextures.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/graphics/ImageSize.h"
#include "engine/render/Surface.h"

namespace {

// Every avatar shares one picture client, answered on the director's frames.
engine::HttpClient& pictureClient() {
    static engine::HttpClient client(engine::Director::shared().getContext().scheduler());
    return client;
}

constexpr std::size_t kMaxPlainKeyLength = 64;

// An empty key is refused as well, so it gets a digest name like other unsuitable keys.
bool isPlainFileName(const std::string& key) {
    return !key.empty() && key.size() <= kMaxPlainKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The picture of a download small enough to be an avatar, decoded within an avatar's budget;
// null, with the reason, for anything else.
engine::SurfacePtr decodeAvatar(const std::vector<char>& bytes, std::string& reason) {
    if (bytes.empty() || bytes.size() > AvatarView::kMaxPictureBytes) {
        reason = "size " + std::to_string(bytes.size()) + " bytes";
        return nullptr;
    }
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto size = engine::readImageSize(view);
    if (!size) {
        reason = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (size->width > AvatarView::kMaxPictureSide || size->height > AvatarView::kMaxPictureSide) {
        reason = "picture of " + std::to_string(size->width) + " x " + std::to_string(size->height);
        return nullptr;
    }
    return engine::decodeImage(view, reason, AvatarTextures::kPicturePixels);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

AvatarView* AvatarView::create(const engine::Size& size) { return engine::createAutoreleased<AvatarView>(size); }

bool AvatarView::init(const engine::Size& size) {
    if (!Sprite::init() || !initWithFile(kDefaultPicture)) {
        return false;
    }
    m_pendingRequest.reset();
    setAvatarSize(size);
    return true;
}

void AvatarView::setAvatarSize(const engine::Size& size) {
    m_avatarSize = size;
    fitToSize();
}

void AvatarView::fitToSize() {
    const engine::Size picture = getContentSize();
    // A picture with no width or height would cause a division by zero, so the old scale stays. A
    // 200 x 100 picture in a 50 x 50 avatar gets scales 0.25 and 0.5.
    if (picture.width > 0 && picture.height > 0) {
        setScale(m_avatarSize.width / picture.width, m_avatarSize.height / picture.height);
    }
}

void AvatarView::showDefault() {
    initWithFile(kDefaultPicture);
    fitToSize();
}

bool AvatarView::showFile(const std::string& path) {
    return showTexture(AvatarTextures::shared().textureForFile(path));
}

bool AvatarView::showTexture(engine::Texture* texture) {
    const bool shown = texture && initWithTexture(texture);
    fitToSize();
    return shown;
}

std::string AvatarView::cacheFilePath(const std::string& key) {
    // "~" is not among the plain characters, so a digest name can never equal a plain key.
    // "player_7" gives "player_7.avatar", while "a/b" gives "~", its digest and ".avatar".
    const std::string name = isPlainFileName(key) ? key : "~" + CMD5(key).ToString();
    return PlatformAPI::getAvatarDir() + name + ".avatar";
}

void AvatarView::setAvatarUrl(const std::string& key, const std::string& address) {
    m_url = address;
    m_key = key;
    if (address.empty()) {
        showDefault();
        return;
    }
    const std::string cached = engine::SettingsStore::shared().getString(address);
    if (!cached.empty() && engine::FileUtils::shared().isFileExist(cached) && showFile(cached)) {
        return;
    }
    showDefault();
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(address);
    request->setTag(key);
    // The view stays alive until its answer has arrived.
    const engine::RefPtr<AvatarView> self(this);
    request->setResponseCallback([self](engine::HttpClient* client, engine::HttpResponse* response) {
        self->getImageFinish(client, response);
    });
    m_pendingRequest = request;
    pictureClient().send(request);
}

void AvatarView::getImageFinish(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || m_pendingRequest.get() == response->getHttpRequest()) {
        m_pendingRequest.reset();
    }
    if (!response || !response->isSucceed()) {
        if (response && response->getHttpRequest()) {
            engine::log("AvatarView: no picture from %s (%s)", response->getHttpRequest()->getUrl().c_str(),
                        response->getErrorBuffer().c_str());
        }
        return;
    }
    engine::HttpRequest* request = response->getHttpRequest();
    if (!request || request->getUrl().empty() || request->getTag().empty()) {
        return;
    }
    std::string reason;
    engine::SurfacePtr picture = decodeAvatar(response->responseData(), reason);
    if (!picture) {
        engine::log("AvatarView: the picture from %s is not used (%s)", request->getUrl().c_str(), reason.c_str());
        return;
    }
    const std::string path = saveAvatarData(request->getTag(), response->getResponseData());
    if (path.empty()) {
        return;
    }
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setString(request->getUrl(), path);
    store.flush();
    // Decoded once: the same picture serves every view that shows this file from now on.
    engine::Texture* texture = AvatarTextures::shared().keep(path, std::move(picture));
    if (m_key == request->getTag()) {
        showTexture(texture);
    }
}

std::string AvatarView::saveAvatarData(const std::string& key, const std::vector<char>* bytes) {
    const std::string path = cacheFilePath(key);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb+"));
    // Closing flushes buffered bytes and can fail, so its result counts too. release() hands the
    // file over first, which keeps FileCloser from closing it twice.
    const bool written = file && bytes && std::fwrite(bytes->data(), 1, bytes->size(), file.get()) == bytes->size() &&
                         std::fclose(file.release()) == 0;
    if (!written) {
        engine::log("AvatarView: cannot write the avatar cache file %s", path.c_str());
        return {};
    }
    return path;
}
