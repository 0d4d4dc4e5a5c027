// Tells the player, once a run, when the data folder cannot take the game's data (read-only,
// missing, full, or a folder where the save file goes), at start or at the first save that fails
// later: the device id and the save cannot be kept, so progress would seem lost at the next start.
#pragma once

namespace host {

void warnWhenProgressCannotBeSaved();

}  // namespace host
