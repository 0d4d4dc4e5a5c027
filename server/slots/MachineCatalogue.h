// The eighteen machines as the spin service knows them: ids, keys, symbols and features.
// The full pay data stays inside the library; this is what callers may look at.
#pragma once

#include <span>
#include <string_view>

namespace server::slots {

enum class Feature {
    None,          // a plain line machine: one result per spin
    Slide,         // Cherry, HighFive: a second result nudged by one cell on some reels
    RespinSeries,  // SWheel, Dice, Bomb, Sicbo, Chip: one result per respin, in play order
    SingleRespin,  // Money, SSeven, Flash: one reel respins once; two results
};

struct MachineInfo {
    int id;                 // the machine id of the spin address (101 ... 120)
    std::string_view key;   // lower-case key, as in "lanterna<Key>.spin" and the art names
    std::string_view name;  // shown name
    int pictures;           // symbol ids run 1 ... pictures
    int blank;              // the id of the empty cell between two symbols
    int stripLength;        // cells per reel strip (symbols and blanks alternate)
    Feature feature;
};

// Ordered by id.
std::span<const MachineInfo> machineCatalogue();

// Null when no machine has this id.
const MachineInfo* findMachine(int machineId);

// Accepts an id (109) or a key ("swheel"); null when neither matches.
const MachineInfo* findMachine(std::string_view idOrKey);

}  // namespace server::slots
