// Each machine's atlas (symbols, their blurred and lit pictures, cabinet, sticker, paytable,
// pay-line marker) and its stand-alone paytable picture.
#pragma once

#include "MachineCatalogue.h"
#include "OutputDir.h"
#include "TextureKey.h"

namespace assetgen {

// Writes ui/<key>/<key>.plist, .pvr.ccz (protected with the key) and <key>_paytable.png.
void writeMachineAssets(const MachineArt& machine, const OutputDir& out, const TextureKey& key);

// A symbol picture as it stands in the reel cell (transparent around the drawing).
Canvas makeSymbolPicture(const MachineArt& machine, int id);

}  // namespace assetgen
