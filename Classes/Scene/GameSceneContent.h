// What the game scene and the dialogs it opens draw from, named for the loading scene to decode
// while the player logs in: a dialog or a celebration that opens later then finds its pictures
// in the caches and on the GPU, and its first frame does not wait for a file.
#pragma once

#include <string>

#include "engine/graphics/TexturePreloader.h"

// The screens' sprite sheets and pictures: top bar, tournament panel and clock, menu, guide,
// machine panel and the win celebrations (each machine makes its stage as it is made).
void preloadGameScreens(engine::TexturePreloader& preloader);
// What opens later over them: every dialog.
void preloadDialogs(engine::TexturePreloader& preloader);
// The atlas and pay table of the machine the game scene opens on: the first of the player's
// list that exists.
void preloadFirstMachine(engine::TexturePreloader& preloader);
// The atlas of the machine with this id; nothing for an id without one.
void preloadMachine(engine::TexturePreloader& preloader, int machineId);
// The texture file of that atlas; empty for an id without one.
std::string machineAtlas(int machineId);
