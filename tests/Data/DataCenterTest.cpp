/*
 * These tests check the player state in DataCenter: its starting values, the coin packages, and
 * what it keeps in the settings store. Several DataCenter objects are made in turn over one store,
 * which stands for restarting the game. The spin count and the Facebook flag go through the store,
 * while the interstitial interval is set on the object.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "Data/BuildConstants.h"
#include "Data/DataCenter.h"
#include "TempSettingsStore.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

class DataCenterTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own store object.
    TempSettingsStore m_store;
};

TEST_F(DataCenterTest, AFreshInstallStartsFromTheDefaults) {
    const DataCenter state;
    EXPECT_EQ(state.getCoin(), 0);
    EXPECT_EQ(state.m_gem, 10);
    EXPECT_EQ(state.m_tickets, 0);
    EXPECT_TRUE(state.isSound());
    EXPECT_TRUE(state.isMusic());
    EXPECT_TRUE(state.isNotify());
    EXPECT_EQ(state.m_bets, (std::vector<int>{10, 50, 100, 500, 1000, 5000, 10000}));
    // An index into m_bets, so a new player begins with the bet of 10.
    EXPECT_EQ(state.m_betIndex, 0);
    EXPECT_EQ(state.m_currentPage, 1);
    EXPECT_EQ(state.m_applovinInterval, 0);
    EXPECT_EQ(state.m_playerId, "");
    EXPECT_TRUE(state.m_slotsOrder.empty());
    EXPECT_FALSE(state.m_dialogShowing);
    EXPECT_FALSE(state.isFacebookUser());
}

TEST_F(DataCenterTest, TheStoreOffersTheSixPackagesInOrder) {
    struct Package {
        const char* productId;
        int coins;
        int bonusCoins;
        const char* price;
    };
    const Package expected[] = {
        {"com.vellumarc.lanterna.coins.000001", 2000, 0, "1.99"},
        {"com.vellumarc.lanterna.coins.000002", 5000, 1000, "4.99"},
        {"com.vellumarc.lanterna.coins.000003", 10000, 5000, "9.99"},
        {"com.vellumarc.lanterna.coins.000004", 15000, 15000, "14.99"},
        {"com.vellumarc.lanterna.coins.000005", 25000, 75000, "24.99"},
        {"com.vellumarc.lanterna.coins.000006", 40000, 200000, "39.99"},
    };
    const DataCenter state;
    // Stops the test on a different count, as the loop below would otherwise index past the end of
    // a shorter list.
    ASSERT_EQ(state.m_payInfos.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PayInfo& info = state.m_payInfos[i];
        EXPECT_EQ(info.productId, expected[i].productId);
        // The bonus is kept apart from the coins: the second package holds 5000 and 1000, not
        // 6000.
        EXPECT_EQ(info.coins, expected[i].coins);
        EXPECT_EQ(info.bonusCoins, expected[i].bonusCoins);
        EXPECT_EQ(info.price, expected[i].price);
        EXPECT_EQ(info.flag, "");
    }
}

TEST_F(DataCenterTest, TheBuildConstants) {
    EXPECT_EQ(APP_VERSION, 376);
    EXPECT_EQ(DEVICE_TYPE, 1);
    EXPECT_STREQ(APP_VERSION_TEXT, "3.7.6");
}

TEST_F(DataCenterTest, TheSingletonIsMadeOnceAndKept) {
    DataCenter* first = DataCenter::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Singleton<DataCenter>::getInstance(), first);
    EXPECT_EQ(DataCenter::getInstance(), first);
}

TEST_F(DataCenterTest, SpinCountStartsAtOneAndSurvivesARestart) {
    DataCenter state;
    EXPECT_EQ(state.addSpinTime(), 1);
    EXPECT_EQ(state.addSpinTime(), 2);
    m_store.reopen();
    // A new object on the reopened store continues from the stored 2, so the count cannot have
    // come from memory.
    EXPECT_EQ(DataCenter().addSpinTime(), 3);
}

TEST_F(DataCenterTest, ASpinCountOutOfRangeStartsOver) {
    // INT_MAX is refused although it fits an int, because adding one would overflow. 1 << 40 does
    // not fit at all.
    for (const int64_t stored : {int64_t{-4}, int64_t{INT_MAX}, int64_t{1} << 40}) {
        engine::SettingsStore::shared().setInteger(DataCenter::kSpinCountKey, stored);
        EXPECT_EQ(DataCenter().addSpinTime(), 1) << stored;
    }
    // The largest stored count that can still be raised.
    engine::SettingsStore::shared().setInteger(DataCenter::kSpinCountKey, INT_MAX - 1);
    EXPECT_EQ(DataCenter().addSpinTime(), INT_MAX);
}

TEST_F(DataCenterTest, InterstitialsFollowTheIntervalOnTheDeviceWideCount) {
    struct Case {
        int interval;
        int storedCount;
        std::vector<bool> due;  // for the next spins
    };
    // A spin is due when the new count is a multiple of a positive interval. With 28 stored and an
    // interval of 30, the spins count 29, 30 and 31, and only the second is due. Zero and negative
    // intervals give none.
    const Case cases[] = {
        {0, 0, {false, false, false, false}},
        {-3, 2, {false, false, false, false}},
        {3, 0, {false, false, true, false, false, true}},
        {30, 28, {false, true, false}},  // the rhythm goes on across runs
        {1, 0, {true, true}},
    };
    for (const Case& c : cases) {
        // Overwrites the count left by the previous case, so each row starts from its own number.
        engine::SettingsStore::shared().setInteger(DataCenter::kSpinCountKey, c.storedCount);
        DataCenter state;
        state.m_applovinInterval = c.interval;
        for (std::size_t i = 0; i < c.due.size(); ++i) {
            EXPECT_EQ(state.countSpinForInterstitial(), c.due[i]) << "interval " << c.interval << " spin " << i;
        }
    }
    engine::LogCapture log;
    // With the key gone the count begins again at 1, and the new object has the default interval
    // of 0. Both numbers appear in the log line.
    engine::SettingsStore::shared().remove(DataCenter::kSpinCountKey);
    DataCenter state;
    state.countSpinForInterstitial();
    EXPECT_TRUE(log.contains("spinCount=1, applovin=0"));
}

TEST_F(DataCenterTest, FacebookUserFlagIsKeptInTheStoreFile) {
    DataCenter state;
    state.setFacebookUser(true);
    m_store.reopen();
    EXPECT_TRUE(state.isFacebookUser());
    // Clearing is checked through a reopen as well, since false has to replace the true that was
    // saved before.
    state.setFacebookUser(false);
    m_store.reopen();
    EXPECT_FALSE(state.isFacebookUser());
}

}  // namespace
