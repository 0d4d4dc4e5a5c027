// The server's maintenance switch: the log-in is refused, while a spin answer keeps its success
// and tells the player state about the maintenance.
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/LoginAPI.h"

namespace {

constexpr int kMaintenanceSeconds = 900;

class MaintenanceFlowTest : public EndToEndTest {
protected:
    server::Settings serverSettings() const override {
        server::Settings settings = EndToEndTest::serverSettings();
        settings.maintenance = true;
        settings.maintenanceTime = kMaintenanceSeconds;
        return settings;
    }
};

TEST_F(MaintenanceFlowTest, LogInIsRefusedAndASpinReportsTheMaintenance) {
    const RequestOutcome login = send(LoginAPI::create(delegate()));
    EXPECT_TRUE(login.finished);
    EXPECT_FALSE(login.success) << login.body;
    DataCenter& data = *DataCenter::getInstance();
    EXPECT_TRUE(data.m_playerId.empty());
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 0);

    // A player who logged in before the switch.
    data.m_classicSlotsApi = server().gameUrl();
    data.m_playerId = "1";
    data.m_token = "0123456789abcdef0123456789abcdef";
    data.setCoin(5000);
    const SpinRound round = spin(spinMachine(113), 100);
    EXPECT_TRUE(round.outcome.success) << round.outcome.body;
    EXPECT_TRUE(round.request->m_spins.empty());
    EXPECT_TRUE(data.m_maintenance);
    EXPECT_EQ(data.m_maintenanceTime, kMaintenanceSeconds);
    EXPECT_EQ(data.getCoin(), 5000);
}

}  // namespace
