// The sprite sheets of the screens around the machines, one writer per sheet.
#pragma once

#include "OutputDir.h"

namespace assetgen {

void writeSlotsMachineSheet(const OutputDir& out);   // ui/slotsmachine: panel, buttons, reel frames
void writeTvMenuSheet(const OutputDir& out);         // ui/tv_menu: the side menu's items
void writeControllerGuideSheet(const OutputDir& out);// ui/controller_guide: the remote's key hints
void writeTopBarSheet(const OutputDir& out);         // ui/topbar: balance, level, bonus, ticker
void writeDialogSheet(const OutputDir& out);         // ui/dialog: dialog boards, titles, buttons
void writeDailyBonusSheet(const OutputDir& out);     // ui/daily_bonus: the cup board
void writeMatchSheet(const OutputDir& out);          // ui/match: the tournament panel
void writeTimerSheet(const OutputDir& out);          // ui/timer: the split-flap clock
void writeStoreSheet(const OutputDir& out);          // ui/store_dialog: the coin store
void writeCelebrationSheet(const OutputDir& out);    // ui/celebration: win celebrations over the machine

}  // namespace assetgen
