#include "SpinMachines.h"

#include <algorithm>
#include <stdexcept>

namespace {

template <class Api>
ClassicSlotsBasicAPI* createSpin(GGHTTPRequestDelegate* delegate, int bet) {
    return Api::create(delegate, bet);
}

}  // namespace

const std::vector<SpinMachine>& spinMachines() {
    static const std::vector<SpinMachine> machines = {
        {"Diamond", 101, &createSpin<DiamondAPI>},   {"RedHot", 102, &createSpin<RedHotAPI>},
        {"America", 103, &createSpin<AmericaAPI>},   {"Clover", 104, &createSpin<CloverAPI>},
        {"Cherry", 105, &createSpin<CherryAPI>},     {"HighFive", 108, &createSpin<HighFiveAPI>},
        {"SWheel", 109, &createSpin<SWheelAPI>},     {"Money", 110, &createSpin<MoneyAPI>},
        {"SSeven", 111, &createSpin<SSevenAPI>},     {"Dice", 112, &createSpin<DiceAPI>},
        {"Classic", 113, &createSpin<ClassicAPI>},   {"Equation", 114, &createSpin<EquationAPI>},
        {"Bomb", 115, &createSpin<BombAPI>},         {"Sicbo", 116, &createSpin<SicboAPI>},
        {"Chip", 117, &createSpin<ChipAPI>},         {"Fruit", 118, &createSpin<FruitAPI>},
        {"Royal", 119, &createSpin<RoyalAPI>},       {"Flash", 120, &createSpin<FlashAPI>},
    };
    return machines;
}

const SpinMachine& spinMachine(int id) {
    const auto& machines = spinMachines();
    const auto found = std::find_if(machines.begin(), machines.end(), [id](const SpinMachine& m) { return m.id == id; });
    if (found == machines.end()) {
        throw std::invalid_argument("no machine " + std::to_string(id));
    }
    return *found;
}
