// One machine on the demo's panel: the cabinet picture with the machine's sticker and paytable,
// three clipped reels of its symbols on their backgrounds, the balance, bet and win labels, a
// message bar and the spin and machine-selector buttons. Loads the sheets it draws from.
#pragma once

#include <array>
#include <string>

#include "DemoMachines.h"
#include "DemoReel.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/ButtonControl.h"

namespace host::demo {

class DemoMachinePanel : public engine::Node {
public:
    static constexpr int kReels = 3;
    enum class Button { Spin, Previous, Next };

    // Null, with a log line, when the machine's sheets cannot be loaded.
    static DemoMachinePanel* create(const DemoMachine& machine);
    // The cabinet's and the machine's sprite sheets into the frame cache.
    static bool loadSheets(const DemoMachine& machine);
    bool init(const DemoMachine& machine);

    DemoReel* reel(int index) const { return m_reels[static_cast<std::size_t>(index)]; }
    void showBalance(long long coins);
    void countBalance(long long from, long long to, float seconds);
    void showBet(int bet);
    void showWin(long long win);
    void countWin(long long to, float seconds);
    void showMessage(const std::string& text);
    // The button lights up briefly, as when pressed on a touch screen.
    void flashButton(Button button);

private:
    void addCabinet();
    bool addReels();
    void addLabels();
    void addButtons();
    engine::Label* addNumberLabel(const engine::Vec2& position);
    engine::ButtonControl* makeButton(const std::string& normalFrame, const std::string& pushedFrame);

    DemoMachine m_machine;
    engine::Sprite* m_panel = nullptr;
    std::array<DemoReel*, kReels> m_reels{};
    engine::Label* m_balance = nullptr;
    engine::Label* m_bet = nullptr;
    engine::Label* m_win = nullptr;
    engine::Label* m_message = nullptr;
    engine::ButtonControl* m_spinButton = nullptr;
    engine::ButtonControl* m_previousButton = nullptr;
    engine::ButtonControl* m_nextButton = nullptr;
};

}  // namespace host::demo
