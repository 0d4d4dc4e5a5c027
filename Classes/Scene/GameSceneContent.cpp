#include "Scene/GameSceneContent.h"

#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"

namespace {

engine::SheetFiles sheet(const std::string& stem) { return {stem + ".plist", stem + ".pvr.ccz"}; }

}  // namespace

void preloadGameScreens(engine::TexturePreloader& preloader) {
    preloader.add({sheet("ui/slotsmachine"), sheet("ui/topbar"), sheet("ui/match"), sheet("ui/timer"),
                   sheet("ui/tv_menu"), sheet("ui/controller_guide"), sheet("ui/celebration")},
                  {"ui/bg.jpg", "ui/avatar_default.jpg"});
}

void preloadDialogs(engine::TexturePreloader& preloader) {
    preloader.add({sheet("ui/dialog"), sheet("ui/daily_bonus"), sheet("ui/store_dialog")}, {"ui/about_us_dialog.png"});
}

void preloadFirstMachine(engine::TexturePreloader& preloader) {
    for (const SlotsInfo& machine : DataCenter::getInstance()->m_slotsOrder) {
        const std::string key = SlotsMachineLayer::machineKey(machine.slotId);
        if (!key.empty()) {
            preloadMachine(preloader, machine.slotId);
            preloader.add({}, {"ui/" + key + "/" + key + "_paytable.png"});
            return;
        }
    }
}

void preloadMachine(engine::TexturePreloader& preloader, int machineId) {
    const std::string key = SlotsMachineLayer::machineKey(machineId);
    if (!key.empty()) {
        preloader.add({sheet("ui/" + key + "/" + key)}, {});
    }
}

std::string machineAtlas(int machineId) {
    const std::string key = SlotsMachineLayer::machineKey(machineId);
    return key.empty() ? std::string() : sheet("ui/" + key + "/" + key).texture;
}
