// A player's picture at a fixed size. The picture is downloaded once from its address, kept as a
// cache file in the avatar folder (named after the player id, made safe for a file name) and
// remembered in the settings store under its address; from then on it comes from the file. Until
// a picture is there, and for players without one, the default picture shows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

class AvatarView : public engine::Sprite {
public:
    static constexpr const char* kDefaultPicture = "ui/avatar_default.jpg";
    // Larger downloads, or pictures declaring larger sides, are not avatars: the default stays.
    static constexpr std::size_t kMaxPictureBytes = 2u * 1024u * 1024u;
    static constexpr int kMaxPictureSide = 2048;

    using Sprite::init;
    static AvatarView* create(const engine::Size& size);
    bool init(const engine::Size& size);

    // Scales the picture to fill the size, width and height on their own.
    void setAvatarSize(const engine::Size& size);
    // Shows the picture of player `key` found at `address`; an empty address shows the default.
    void setAvatarUrl(const std::string& key, const std::string& address);
    // Writes the cache file of `key`; its path, or empty when it could not be written.
    std::string saveAvatarData(const std::string& key, const std::vector<char>* bytes);
    void getImageFinish(engine::HttpClient* client, engine::HttpResponse* response);

    // The cache file of a player: the id itself when it is a plain name of letters, digits, "-"
    // and "_", otherwise a digest of it, so that no id can leave the folder or hit another file.
    static std::string cacheFilePath(const std::string& key);

    const std::string& getAvatarKey() const { return m_key; }
    const std::string& getAvatarUrl() const { return m_url; }
    bool hasPendingRequest() const { return static_cast<bool>(m_pendingRequest); }

private:
    void showDefault();
    bool showFile(const std::string& path);
    bool showTexture(engine::Texture* texture);
    void fitToSize();

    engine::Size m_avatarSize;
    std::string m_url;
    std::string m_key;
    engine::RefPtr<engine::HttpRequest> m_pendingRequest;
};
