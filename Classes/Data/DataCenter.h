// The running game's player state: account, progress and the configuration the services send.
// Screens and request decoders read and write the members directly. A few fields are kept on
// the device between runs (the encrypted save and some settings-store flags). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Data/Singleton.h"

// One machine of the selector, in the order the server chose.
struct SlotsInfo {
    int slotId = 0;
    // The badge shown on the machine, e.g. "NEW" or "POPULAR".
    std::string flag;
};

// A free-coin offer provider ("TAPJOY", "SSA", "FYBER", "PAPAYA").
struct EarnFreeInfo {
    std::string id;
    int rate = 0;
    int click = 0;
    int active = 0;
    bool showOfferWall = false;
};

// A coin package of the store.
struct PayInfo {
    std::string productId;
    int coins = 0;
    int bonusCoins = 0;
    // Shown after a "$".
    std::string price;
    // "popular", "value" or empty: which badge the store shows.
    std::string flag;
};

class DataCenter : public Singleton<DataCenter> {
public:
    // Public so tests can build fresh states; the game uses getInstance().
    DataCenter();

    long long getCoin() const { return m_coin; }
    void setCoin(long long coin) { m_coin = coin; }
    void addCoin(long long delta);
    void setGem(long long gem) { m_gem = gem; }

    bool isSound() const { return m_sound; }
    bool isMusic() const { return m_music; }
    bool isNotify() const { return m_notify; }
    void setSound(bool on);
    void setMusic(bool on);
    void setNotify(bool on);

    bool isFacebookUser() const;
    void setFacebookUser(bool facebookUser);

    // Counts one more spin on this device (kept across runs) and returns the new count.
    int addSpinTime();
    // Counts the spin and tells whether an interstitial is due on this count
    // (every m_applovinInterval spins; never when the interval is 0 or less).
    bool countSpinForInterstitial();

    // The encrypted local save (the balances, the player id and the "saved locally" group).
    void saveData();
    void loadData();

    // Keys of the settings store that the player state owns.
    static constexpr const char* kSpinCountKey = "spin_count";
    static constexpr const char* kFacebookUserKey = "is_facebook_user";
    static constexpr const char* kPayUserKey = "is_pay_user";
    static constexpr const char* kUserDataKey = "userData";

    // Identity.
    std::string m_playerId;
    std::string m_token;
    std::string m_name;
    std::string m_avatar;
    std::string m_avatarViewSrv;
    std::string m_avatarUploadSrv;

    // Balances.
    long long m_coin = 0;
    long long m_gem = 10;
    long long m_tickets = 0;
    int m_like = 0;

    // Progress.
    int m_level = 0;
    long long m_experience = 0;
    long long m_levelMaxXp = 0;
    int m_totalLifetimeSpins = 0;
    bool m_isLevelUp = false;
    int m_levelUpBonus = 0;
    bool m_hasUnlockBet = false;
    int m_unlockBet = 0;
    bool m_hasUnlockGame = false;
    std::string m_unlockGameName;
    bool m_maintenance = false;
    int m_maintenanceTime = 0;

    // Bets. The index is the running machine's choice (BasicSlots::m_betIndex owns it and keeps
    // this copy in step); nothing else writes it.
    std::vector<int> m_bets;
    int m_betIndex = 0;
    // The first position of `bet` in m_bets, or 0 when the list does not hold it.
    int indexOfBet(int bet) const;

    // Timed bonus.
    int m_creditsToAward = 0;
    // Device clock, milliseconds.
    long long m_nextBonusTime = 0;
    int m_msgCount = 0;
    // Server clock minus device clock, milliseconds.
    inline static long long timeOffset = 0;

    // Daily bonus.
    int m_dailyBonus = 0;
    int m_dayLevel = 0;
    int m_dayNextBonusCnt = 0;
    std::vector<int> m_dayBonus;
    std::vector<int> m_dayMissBonus;

    // Server configuration.
    int m_versionAvailable = 0;
    int m_versionMustLast = 0;
    std::string m_updateUrl;
    std::string m_classicSlotsApi;
    std::string m_tourApi;
    std::string m_inviteCode;
    bool m_inviteVerified = false;
    int m_inviteBonus = 0;
    int m_applovinInterval = 0;
    bool m_showTapjoy = false;
    std::vector<EarnFreeInfo> m_frees;
    int m_tapjoyClick = 0;
    int m_tapjoyActive = 0;
    std::vector<SlotsInfo> m_slotsOrder;

    // Store.
    std::vector<PayInfo> m_payInfos;

    // A keypad-driven dialog is up; the game scene ignores keys meanwhile.
    bool m_dialogShowing = false;

    // Saved locally only.
    bool m_sound = true;
    bool m_music = true;
    bool m_notify = true;
    int m_launchNum = 0;
    int m_rateShowed = 0;
    int m_currentPage = 1;
    std::string m_lastSpinData;
    long long m_savedExp = 0;
    int m_savedNextBonusTime = 0;
};
