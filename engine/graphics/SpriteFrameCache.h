// Sprite frames by name, loaded from sprite sheets: a ".plist" frame list with its texture
// (".pvr.ccz", plain or protected with the archive key, or a picture file).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // The texture named by the list's metadata, looked up beside the list. False, with a log line,
    // when the list or its texture cannot be loaded; a list already loaded is not read again.
    bool addSpriteFramesWithFile(std::string_view plistName);
    bool addSpriteFramesWithFile(std::string_view plistName, std::string_view textureName);

    // Null when no loaded sheet has the frame (the caller decides whether that is worth a log line).
    SpriteFrame* spriteFrameByName(std::string_view name) const;

    // The key of protected archives; set before the first protected sheet is loaded.
    void setArchiveKey(const ArchiveKey& key);

    // Drops the frames this list added (a frame name a later list took over stays with that list)
    // and the cache's hold on its texture; sprites showing them keep what they use.
    void removeSpriteFramesFromFile(std::string_view plistName);
    void removeSpriteFrames();

private:
    struct CachedFrame {
        RefPtr<SpriteFrame> frame;
        std::string listName;
    };

    bool addSheet(std::string_view plistName, const std::string& xml, std::string_view textureName);

    std::map<std::string, CachedFrame, std::less<>> m_frames;
    // List name -> the texture it was loaded with.
    std::map<std::string, std::string, std::less<>> m_loadedLists;
};

}  // namespace engine
