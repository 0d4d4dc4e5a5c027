#include "Data/DataCenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

// Values follow the field order of PayInfo: the second package is 5000 coins plus 1000 bonus
// coins. Reordering the two int fields would swap them without a compile error.
const std::vector<PayInfo>& defaultPackages() {
    static const std::vector<PayInfo> packages = {
        {"com.vellumarc.lanterna.coins.000001", 2000, 0, "1.99", ""},
        {"com.vellumarc.lanterna.coins.000002", 5000, 1000, "4.99", ""},
        {"com.vellumarc.lanterna.coins.000003", 10000, 5000, "9.99", ""},
        {"com.vellumarc.lanterna.coins.000004", 15000, 15000, "14.99", ""},
        {"com.vellumarc.lanterna.coins.000005", 25000, 75000, "24.99", ""},
        {"com.vellumarc.lanterna.coins.000006", 40000, 200000, "39.99", ""},
    };
    return packages;
}

constexpr int kDefaultBets[] = {10, 50, 100, 500, 1000, 5000, 10000};

}  // namespace

// Bets and packages are not part of the save, so they are filled in whether or not loading
// succeeded.
DataCenter::DataCenter() {
    loadData();
    m_bets.insert(m_bets.end(), std::begin(kDefaultBets), std::end(kDefaultBets));
    m_payInfos = defaultPackages();
}

void DataCenter::addCoin(long long delta) {
    m_coin += delta;
    saveData();
}

int DataCenter::indexOfBet(int bet) const {
    const auto found = std::find(m_bets.begin(), m_bets.end(), bet);
    return found == m_bets.end() ? 0 : static_cast<int>(found - m_bets.begin());
}

void DataCenter::setSound(bool on) {
    m_sound = on;
    saveData();
}

void DataCenter::setMusic(bool on) {
    m_music = on;
    saveData();
}

void DataCenter::setNotify(bool on) {
    m_notify = on;
    saveData();
}

bool DataCenter::isFacebookUser() const { return engine::SettingsStore::shared().getBool(kFacebookUserKey, false); }

void DataCenter::setFacebookUser(bool facebookUser) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setBool(kFacebookUserKey, facebookUser);
    store.flush();
}

int DataCenter::addSpinTime() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int64_t stored = store.getInteger(kSpinCountKey, 0);
    // A count the store cannot have reached honestly starts over rather than overflowing.
    const bool inRange = stored >= 0 && stored < INT_MAX;
    if (!inRange) {
        engine::log("spin_count %lld is out of range, counting from 0", static_cast<long long>(stored));
    }
    const int count = inRange ? static_cast<int>(stored) + 1 : 1;
    store.setInteger(kSpinCountKey, count);
    store.flush();
    return count;
}

bool DataCenter::countSpinForInterstitial() {
    const int count = addSpinTime();
    engine::log("spinCount=%d, applovin=%d", count, m_applovinInterval);
    // The interval is tested first, which also avoids a division by zero. With interval 3, counts
    // 3, 6 and 9 are due. The spin has been counted by then in either case.
    return m_applovinInterval > 0 && count % m_applovinInterval == 0;
}
