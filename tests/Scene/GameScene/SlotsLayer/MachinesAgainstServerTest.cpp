// Every machine of the player's list, in the order the real lanterna-server sends, played through
// the selector: after every spin the balance the machine shows is the one the server keeps.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "EndToEndTest.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "SlotsTestSupport.h"
#include "Widget/LightNumberLabel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"

namespace {

// Logs in to the server, puts the selector on a scene of its own, and compares the client's
// balance with the stored account record after each spin. The server decides the results, so the
// tests check only what must hold for whatever it answers.
class MachinesAgainstServerTest : public EndToEndTest {
protected:
    static constexpr int kSpinsPerMachine = 3;

    void SetUp() override {
        EndToEndTest::SetUp();
        // A fatal failure here keeps the test body from running, so no machine is created without
        // its art.
        ASSERT_TRUE(slots_testing::openTheArt()) << "the art is not built";
        engine::AudioEngine::setShared(std::make_unique<engine::SilentAudioEngine>());
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
    }
    void TearDown() override {
        EndToEndTest::TearDown();
        slots_testing::closeTheArt();
        engine::AudioEngine::setShared(nullptr);
    }

    // Until the machine's spin is over: answer, reels, play-out. False on a hang.
    static bool playOut(const BasicSlots& machine) {
        // First waits up to 10 seconds for the request to be answered, then up to 3000 frames for
        // the reels and the play-out. The order matters, because before the answer the reels
        // cannot come to rest on a result.
        engine::Director& director = engine::Director::shared();
        if (!director.runUntil([&] { return !machine.m_spinAPI; }, 10.0)) {
            return false;
        }
        for (int frame = 0; frame < 3000; ++frame) {
            bool resting = !machine.m_isSpinning;
            for (const SlotsColumn* column : machine.m_columns) {
                resting = resting && column->m_isRollStoped;
            }
            if (resting) {
                return true;
            }
            director.runFrames(1);
        }
        return false;
    }

    // Searches depth first and returns the first dialog found at any depth, or null when there is
    // none.
    static ConnectionErrorDialog* findDialog(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* dialog = dynamic_cast<ConnectionErrorDialog*>(child)) {
                return dialog;
            }
            if (ConnectionErrorDialog* dialog = findDialog(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    engine::Scene* m_scene = nullptr;
};

TEST_F(MachinesAgainstServerTest, EveryMachineInTheServersOrderKeepsTheServersBalanceAfterEverySpin) {
    // A fatal failure inside logIn only leaves logIn itself; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(logIn());
    // A copy, so the expected order stays fixed whatever the spins do to the player state.
    const std::vector<SlotsInfo> order = DataCenter::getInstance()->m_slotsOrder;
    // With a single machine, stepping on and wrapping round could not be told apart from staying
    // put.
    ASSERT_GE(order.size(), 2u);
    SlotsMachineLayer* selector = SlotsMachineLayer::create();
    selector->setPosition(480, 320);
    m_scene->addChild(selector);
    engine::Director::shared().runFrames(1);

    for (std::size_t position = 0; position < order.size(); ++position) {
        // Read anew for each position, because preslots below changes the selector's current
        // machine.
        BasicSlots* machine = selector->m_nowSlot;
        ASSERT_NE(machine, nullptr);
        SCOPED_TRACE("machine " + std::to_string(machine->m_machineId));
        EXPECT_EQ(machine->m_machineId, order[position].slotId) << "the machines come in the server's order";
        EXPECT_EQ(selector->m_index, static_cast<int>(position));
        for (int spin = 0; spin < kSpinsPerMachine; ++spin) {
            // The stored record is read on both sides of the spin, so exactly one more spin must
            // have been counted for this one.
            const AccountRecord before = storedAccount();
            selector->spin();
            ASSERT_TRUE(playOut(*machine));
            ASSERT_EQ(findDialog(m_scene), nullptr) << "every answer was played";
            const AccountRecord after = storedAccount();
            EXPECT_EQ(after.totalSpins, before.totalSpins + 1);
            // The player state and the label are checked separately: either could be right while
            // the other lags behind.
            EXPECT_EQ(DataCenter::getInstance()->getCoin(), after.credits);
            EXPECT_EQ(machine->m_creditLabel->getNumber(), after.credits);
        }
        selector->preslots();
        // Gives the change of machine 40 frames before the next position is examined.
        engine::Director::shared().runFrames(40);
    }
    // The loop steps on once per machine, so after the last one the selector must have wrapped to
    // the first.
    EXPECT_EQ(selector->m_nowSlot->m_machineId, order.front().slotId) << "round the list and back";
}

}  // namespace
