// What the pay line (the middle row) pays: the best rule of the machine's pay table.
#pragma once

#include "Machine.h"

namespace server::slots {

struct LineWin {
    int pays = 0;     // multiple of the bet; 0: no win
    int element = 0;  // the winning rule's symbol
    std::array<bool, kReels> chosen{};  // reels taking part in the win
};

LineWin evaluateLine(const MachineDefinition& definition, const MiddleRow& row);

}  // namespace server::slots
