/*
 * Turns a machine's key into the sheet and frame names the cache is asked for, and keeps the fixed
 * machine list. Each entry carries its own request factory, so callers start spins without naming
 * a request class.
 */
#include "DemoMachines.h"

#include "Network/SpinAPIs.h"

namespace host::demo {
namespace {

template <class Api>
GGHTTPRequest* createSpin(GGHTTPRequestDelegate* delegate, int bet) {
    return Api::create(delegate, bet);
}

}  // namespace

std::string DemoMachine::sheetName() const { return "ui/" + key + "/" + key + ".plist"; }

std::string DemoMachine::symbolFrame(int symbol) const { return key + "_item_" + std::to_string(symbol) + ".png"; }

std::string DemoMachine::litSymbolFrame(int symbol) const {
    return key + "_item_" + std::to_string(symbol) + "_2.png";
}

// The blank need not be the last picture: diamond has 7 pictures and blank 5, so it gets 1, 2, 3,
// 4, 6, 7.
std::vector<int> DemoMachine::symbols() const {
    std::vector<int> ids;
    for (int id = 1; id <= pictures; ++id) {
        if (id != blank) {
            ids.push_back(id);
        }
    }
    return ids;
}

const std::vector<DemoMachine>& demoMachines() {
    static const std::vector<DemoMachine> machines = {
        {"classic", "Classic", 113, 7, 7, &createSpin<ClassicAPI>},
        {"diamond", "Diamond", 101, 7, 5, &createSpin<DiamondAPI>},
        {"fruit", "Fruit", 118, 7, 7, &createSpin<FruitAPI>},
        {"royal", "Royal", 119, 8, 8, &createSpin<RoyalAPI>},
    };
    return machines;
}

}  // namespace host::demo
