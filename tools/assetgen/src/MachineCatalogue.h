// The art direction of the eighteen machines: their keys, colours, reel cell size and the picture
// of every symbol id (ids start at 1; the blank id is the reel's empty cell).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Paint.h"
#include "SymbolArt.h"

namespace assetgen {

struct MachineArt {
    std::string key;     // names every file of the machine
    std::string title;   // lettered on its cabinet and its paytable
    Colour theme;        // ground colour of the sticker and reel cells
    Colour accent;       // trims and glows
    int blankId;
    int cellWidth;       // reels are three cells of 72 points
    std::vector<std::optional<Symbol>> symbols;  // entry i draws id i + 1; none for the blank

    int pictureCount() const { return static_cast<int>(symbols.size()); }
};

const std::vector<MachineArt>& machineCatalogue();

}  // namespace assetgen
