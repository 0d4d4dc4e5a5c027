// What tells one machine of the catalogue from another: its id, the key that names its files,
// its symbol pictures and blank, its three reel strips and where its paytable sits.
#pragma once

#include <array>
#include <string>
#include <vector>

struct SlotsMachineData {
    int id = 0;
    // Lower-case; every file and frame of the machine is named after it.
    std::string key;
    // Symbol ids run from 1 to this.
    int pictures = 0;
    // The empty space between two symbols; also every cell's background.
    int blank = 0;
    // Symbol, blank, symbol, blank ... per reel.
    std::array<std::vector<int>, 3> strips;
    float reelWidth = 150.0f;
    float paytableY = 81.0f;
    // Some machines log neither an accepted answer nor a cancelled spin.
    bool logsSpins = true;

    std::string symbolFrame(int symbol) const { return key + "_item_" + std::to_string(symbol) + ".png"; }
    std::string litSymbolFrame(int symbol) const { return key + "_item_" + std::to_string(symbol) + "_2.png"; }
};
