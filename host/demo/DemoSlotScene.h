// What the shell shows until the game's own screens exist: one slot machine at a time on the
// cabinet panel, played with the remote. Left and right change the machine, up and down the bet,
// centre spins (against the game services when they answer, else on the device), back ends the
// run. Every
// step is logged, so scripts can wait for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "DemoMachinePanel.h"
#include "DemoSpinClient.h"
#include "Network/SpinData.h"
#include "engine/graphics/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace host::demo {

class DemoSlotScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static DemoSlotScene* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void keypadPress(int keyCode) override;

private:
    void addBackdrop();
    void showMachine(int index);
    void loggedIn(bool online, const std::string& reason);
    void spin();
    void answered(const SpinData& result, bool fromServer);
    void reelStopped(int reel);
    void allReelsStopped();
    void showIdleMessage();
    void showConnection(const std::string& text, const engine::Color3B& color);
    void changeBet(int step);

    std::unique_ptr<DemoSpinClient> m_client = std::make_unique<DemoSpinClient>();
    DemoMachinePanel* m_panel = nullptr;
    engine::Label* m_status = nullptr;
    engine::Label* m_machineName = nullptr;
    int m_machineIndex = 0;
    bool m_ready = false;
    bool m_spinning = false;
    int m_spins = 0;
    // The player's bet list from the log-in answer, or the demo's own offline.
    std::vector<int> m_bets;
    std::size_t m_betIndex = 0;
    int m_bet = 0;
    // Balance shown while the reels roll: the bet is already paid.
    long long m_balanceBeforeWin = 0;
    int m_stoppedReels = 0;
    unsigned m_rollSoundId = 0;
    SpinData m_result;
};

}  // namespace host::demo
