// What the pay table says beside each symbol, read from the machines' own pay data so that the
// board never promises a pay the machine does not make.
#pragma once

#include <string>

namespace assetgen {

struct PaytableEntry {
    // "x250" for a symbol with a line of its own (its line's pay, in bets), "WILD x2" for a wild,
    // "RESPIN" for a symbol that only starts a feature, empty otherwise or for an unknown machine.
    std::string caption;
    int pays = 0;  // of its line; 0 for the others
};

PaytableEntry paytableEntry(const std::string& machineKey, int symbol);

}  // namespace assetgen
