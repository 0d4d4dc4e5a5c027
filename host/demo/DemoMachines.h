// The machines the shell demo can show: each one's file key, id, symbol pictures and blank, and
// how to start its spin request. A few plain machines only; the game's selector brings them all.
#pragma once

#include <string>
#include <vector>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"

namespace host::demo {

struct DemoMachine {
    // Forms every file and frame name: "ui/<key>/<key>.plist", "<key>_item_<n>.png".
    std::string key;
    std::string title;
    int machineId = 0;
    // Symbol ids run 1..pictures; `blank` is the empty cell between symbols.
    int pictures = 0;
    int blank = 0;
    // Started and retained by the caller; answers reach `delegate`.
    GGHTTPRequest* (*createSpinRequest)(GGHTTPRequestDelegate* delegate, int bet) = nullptr;

    std::string sheetName() const;
    std::string symbolFrame(int symbol) const;
    std::string litSymbolFrame(int symbol) const;
    // Every non-blank symbol id, the ones a reel's strip runs through.
    std::vector<int> symbols() const;
};

const std::vector<DemoMachine>& demoMachines();

}  // namespace host::demo
