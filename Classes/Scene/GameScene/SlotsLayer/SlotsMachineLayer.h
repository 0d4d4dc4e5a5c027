// Holds the one machine on screen and exchanges it for a neighbour in the player's machine
// list with a sideways slide; passes the game scene's remote-control actions to it.
#pragma once

#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsDelegate.h"
#include "engine/graphics/TexturePreloader.h"
#include "engine/scene/Layer.h"

class SlotsMachineLayer : public engine::Layer, public SlotsDelegate {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kNeighboursAfterSeconds = 1.0f;

    static SlotsMachineLayer* create();
    // The key that names the files of the machine with this id; empty for an id without one.
    static std::string machineKey(int id);
    bool init() override;

    // The game scene handles the keys.
    void keypadPress(int keyCode) override;
    void onPreSlot() override;
    void onNextSlot() override;
    void onEnter() override;

    // Null, with a log line, for an id without a machine.
    BasicSlots* createSlotsById(int id);

    void spin();
    void autospin();
    void preslots();
    void nextslots();
    void addBet();
    void reduceBet();
    void showSpin();
    void showAutoSpin();
    engine::Vec2 getSpinPos() const;
    engine::Vec2 getPrevPos() const;
    engine::Vec2 getNextPos() const;
    engine::Vec2 getBetPos() const;
    // Empty for a machine without one.
    std::string getCurrentSlotsPaytable() const;

    std::vector<SlotsInfo> m_slotsList;
    BasicSlots* m_nowSlot = nullptr;
    BasicSlots* m_newNowSlot = nullptr;
    int m_index = 0;
    bool m_isMoving = false;

private:
    // The next machine comes in from the right, the current one leaves to the left.
    void rollNextSlots(int position);
    // The reverse.
    void rollPreSlots(int position);
    void rollTo(int position, bool fromRight);
    void onSlotsMoveFinished(engine::Ref* position);
    // The machines the previous and next buttons bring in, and the ones after them, decoded
    // ahead of their slide.
    void preloadNeighbours();

    // The machine sliding out, kept alive until the slide has ended: m_nowSlot points to it
    // until then.
    engine::RefPtr<BasicSlots> m_leavingSlot;
    engine::TexturePreloader m_neighbours;
};
