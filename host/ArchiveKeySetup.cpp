/*
 * Passes the parsed key to the shared sprite frame cache, so it has to run before protected sheets
 * are loaded. A failed parse leaves the cache's key as it was.
 */
#include "ArchiveKeySetup.h"

#include "Data/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace host {

bool installArchiveKey() {
    const auto key = engine::parseArchiveKey(BuildSettings::textureKey());
    if (!key) {
        engine::log("lanterna: the texture_key setting is not four hexadecimal words; protected sheets will not load");
        return false;
    }
    engine::SpriteFrameCache::shared().setArchiveKey(*key);
    return true;
}

}  // namespace host
