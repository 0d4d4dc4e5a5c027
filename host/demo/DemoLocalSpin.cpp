#include "DemoLocalSpin.h"

#include <vector>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"

namespace host::demo {
namespace {

constexpr int kRows = 3;
constexpr int kMiddleRow = 1;
constexpr int kWinTimesBet = 10;
// Generous on purpose: a demo that never wins shows half of what the panel can do.
constexpr unsigned kOneLineIn = 4;

int randomSymbol(const std::vector<int>& symbols) { return symbols[CustomUtil::randNum() % symbols.size()]; }

// Three cells in a row of a strip that alternates symbol and blank, so the middle is either.
std::vector<int> randomColumn(const DemoMachine& machine, const std::vector<int>& symbols) {
    if (CustomUtil::randNum() % 2 == 0) {
        return {machine.blank, randomSymbol(symbols), machine.blank};
    }
    return {randomSymbol(symbols), machine.blank, randomSymbol(symbols)};
}

}  // namespace

SpinData spinLocally(const DemoMachine& machine, int bet) {
    const std::vector<int> symbols = machine.symbols();
    SpinData spin;
    for (int reel = 0; reel < kRows; ++reel) {
        spin.matrix.push_back(randomColumn(machine, symbols));
    }
    if (CustomUtil::randNum() % kOneLineIn == 0) {
        const int lined = randomSymbol(symbols);
        for (std::vector<int>& column : spin.matrix) {
            column = {machine.blank, lined, machine.blank};
        }
    }
    const int middle = spin.matrix[0][kMiddleRow];
    bool won = middle != machine.blank;
    for (const std::vector<int>& column : spin.matrix) {
        won = won && column[kMiddleRow] == middle;
    }
    if (won) {
        Combination line;
        line.winLine.assign(kRows, kMiddleRow);
        line.lineChoose.assign(kRows, 1);
        line.win = bet * kWinTimesBet;
        line.element = middle;
        spin.combinations.push_back(line);
        spin.win = line.win;
    }
    spin.totalWin = spin.win;
    // Not saved: offline coins are the demo's own.
    DataCenter& data = *DataCenter::getInstance();
    data.setCoin(data.getCoin() + spin.win - bet);
    return spin;
}

}  // namespace host::demo
